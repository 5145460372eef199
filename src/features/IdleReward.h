// The idle reward: coins and cash gathered by the hour from the star total, the chest of the main menu's
// world that opens onto the popup (MENU_IDLE_REWARD), the claim and the claim doubled by a video.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/io/Clock.h"
#include "platform/time/Routine.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "widgets/Fx_Collect.h"
#include "widgets/MenuNavigation.h"

/// What has gathered since the clock started.
struct IdleAmounts {
    int mCoins = 0;
    int mCash = 0;
    bool operator==(const IdleAmounts&) const = default;
};

class IdleRewardMenu : public platform::Component, public MenuScreen {
  public:
    static constexpr float STAR_TO_COIN = 8.0f;   ///< coins per star per hour
    static constexpr float STAR_TO_CASH = 0.15f;  ///< cash per star per hour
    static constexpr int MAX_COIN = 30000;        ///< coins gathered at most before a claim
    static constexpr int MAX_CASH = 1000;         ///< cash gathered at most before a claim
    static constexpr int VIDEO_MULTIPLIER = 2;
    static constexpr const char* TIME_KEY = "IdleRewardTime";
    static constexpr const char* NOT_STARTED = "null";
    /// Hours a stored start may lie ahead of the clock (a clock set back) before it is taken for a broken
    /// value and the clock restarted.
    static constexpr double MAX_HOURS_AHEAD = 24.0;
    static constexpr float FIRST_REFRESH = 5.0f;   ///< seconds from opening to the first refresh
    static constexpr float REFRESH_EVERY = 10.0f;  ///< seconds between refreshes
    static constexpr float VIDEO_GRANT_DELAY = 0.1f;
    static constexpr float COUNTER_DELAY = 1.0f;  ///< seconds from a claim to the counters rolling
    static constexpr float EXIT_DELAY = 2.0f;     ///< seconds from a claim to the popup closing
    static constexpr const char* NO_VIDEO_TEXT = "No Ads avaiable now. Please check later.";

    std::string mPreviousTime;  ///< the stored start time, as read at the last calculation
    int mTotalCoin = 0;         ///< granted by the last claim
    int mTotalCash = 0;
    platform::Ref<platform::GameObject> mPopupNode;  ///< the panel that slides
    platform::Ref<platform::ui::Text> mTotalStar;
    platform::Ref<platform::ui::Text> mCoinEarnTxt;
    platform::Ref<platform::ui::Text> mCashEarnTxt;
    platform::Ref<platform::ui::Text> mCoinRewar;
    platform::Ref<platform::ui::Text> mCashRewar;
    platform::Ref<platform::ui::Button> mClaimBtn;
    platform::Ref<platform::ui::Button> mx4Btn;  ///< claim doubled by a video
    platform::Ref<Fx_Collect> mFx_Coin;
    platform::Ref<Fx_Collect> mFx_Cash;
    platform::Ref<platform::GameObject> mProfileInve;  ///< the currency counters

    static void Describe(platform::FieldSet<IdleRewardMenu>& f);

    /// Coins and cash for a star total over `hours`: trunc(H × 8S) and trunc(H × 0.15S), each kept within
    /// 0..its cap (a start in the future gathers nothing).
    static IdleAmounts Amounts(int totalStars, double hours);
    /// The stored start, or none when the clock has not started. Text that is not a time, or a time far
    /// ahead of the clock, restarts the clock now (one warning), so nothing is gathered from it.
    static std::optional<platform::DateTime> ReadStartTime();
    /// "Cash earn: 4.5/h" for 30 stars.
    static std::string CashRateText(int totalStars);

    void OnEnter() override;
    void OnExit() override;
    void HidePopup() { OnExit(); }
    void CaculateReward();
    void UpdateRealTime();
    void ClaimReward(bool isAdsReward);
    /// The claim button: the amounts as gathered.
    void ClaimNow() { ClaimReward(false); }
    void ClaimByPlayAds();
    void RewardAdsCallback(bool status);

    void Start() override;
    void OnDestroy() override;

  private:
    IdleAmounts Gathered() const;
    void SetButtons(bool enabled);
    void HideRoot();
    void Wire(platform::ui::Button* button, void (IdleRewardMenu::*action)());

    bool mClosing = false;
    struct Wiring {
        platform::Ref<platform::ui::Button> button;
        platform::Event<>::Id id = 0;
    };
    std::vector<Wiring> mWiring;
};

/// The chest "Idle_Chest" in the main menu's world: it opens, bursts, and brings up the idle reward popup.
class IdleChestCtrl : public platform::Component {
  public:
    static constexpr const char* OBJECT_NAME = "Idle_Chest";
    static constexpr float BURST_DELAY = 0.2f;  ///< seconds from the lid opening to the burst
    static constexpr float POPUP_DELAY = 0.5f;  ///< seconds from the burst to the popup

    platform::Ref<platform::ParticleEffect> mOpenVFX;
    platform::Ref<platform::GameObject> mMainMenu;  ///< the main menu object (a MainMenuPort)

    static void Describe(platform::FieldSet<IdleChestCtrl>& f) {
        f.Field("mOpenVFX", &IdleChestCtrl::mOpenVFX).Field("mMainMenu", &IdleChestCtrl::mMainMenu);
    }

    void OnOpen();
    void OnClose();
    bool IsOpen() const { return mOpen; }

    void Update() override;

  private:
    platform::Routine Opening();

    bool mOpen = false;
    platform::RoutineId mOpening = 0;
};
