// The roulette screen (MENU_ROULETTE): the wheel of eight sectors, free and video spins, the spin eased onto
// a sector drawn in advance by weight, and the reward popup that pays when it is closed.
#pragma once

#include <array>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/io/Random.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "widgets/Fx_Collect.h"
#include "widgets/MenuNavigation.h"
#include "widgets/Popup_Reward.h"

class SoundMng;

/// Sector i of the wheel sits at `_sectorsAngles[i]`: the wheel turned to that angle brings it under the
/// pointer. The amounts are the layout's texts, raised once per run by the star total.
class RouleteMenu : public platform::Component, public MenuScreen {
  public:
    static constexpr int SECTORS = 8;
    static constexpr float SPIN_SECONDS = 4.0f;        ///< game seconds of a spin
    static constexpr float WHEEL_TILT = 40.0f;         ///< degrees the wheel leans back about x
    static constexpr float POPUP_HIDE_DELAY = 0.3f;    ///< seconds from the collect to the popup hiding
    static constexpr float COUNTER_DELAY = 0.8f;       ///< seconds from the collect to the counter roll
    static constexpr float VIDEO_GRANT_DELAY = 0.15f;  ///< seconds from the video's end to the earned spin
    static constexpr int DRAW_MAX = 99;                ///< draws run from 1 to this
    static constexpr int STARS_PER_STEP = 50;          ///< each 50 stars add the base amount once more
    static constexpr const char* SPIN_TEXT = "SPIN!";
    static constexpr const char* FREE_SPIN_TEXT = "FREE SPIN!";

    static constexpr std::array<int, SECTORS> _sectorsAngles{45, 90, 135, 180, 225, 270, 315, 0};
    static constexpr std::array<int, SECTORS> _mapingItemID{1, 0, 1, 0, 1, 0, 0, 0};
    static constexpr std::array<int, SECTORS> _mapingPercenRW{9, 4, 3, 20, 6, 10, 18, 20};

    platform::Ref<platform::GameObject> Circle;    ///< the wheel; turns about its z axis
    platform::Ref<platform::GameObject> listItem;  ///< child i is sector i: a text (amount), an image (icon)
    platform::Ref<Popup_Reward> RewardPopup;
    platform::Ref<platform::ui::Button> SpinButton;  ///< its first text child is the caption
    platform::Ref<platform::ui::Button> AdsButton;   ///< its second text child is the video counter
    platform::Ref<platform::GameObject> AlarmIcon;   ///< badge with the earned spins; first text is the count
    platform::Ref<Fx_Collect> Fx_Gold_collect;
    platform::Ref<Fx_Collect> Fx_Gem_collect;
    platform::Ref<platform::GameObject> mInventory;  ///< the currency counters
    platform::Ref<platform::GameObject> mPopupNode;  ///< the panel that slides
    platform::Ref<SoundMng> mSoundMng;

    int _finalAngle = 0;  ///< degrees the running spin ends at
    bool _isStarted = false;
    int _startAngle = 0;                    ///< degrees, 0..359: where the wheel rests
    std::string _numberRW;                  ///< the amount won, as shown
    int _rwID = -1;                         ///< the item won
    float _currentLerpRotationTime = 0.0f;  ///< seconds into the running spin
    bool _isSpined = false;                 ///< a reward was taken during this visit
    bool mIsAdsRewarded = false;

    static void Describe(platform::FieldSet<RouleteMenu>& f);

    /// The sector a draw of 1..99 lands on: the first whose running sum of weights reaches it, else 0.
    static int SectorOfDraw(int draw);
    /// A sector's amount for a base amount and a star total: b + trunc(S / 50 × b).
    static int ScaledAmount(int baseAmount, int totalStars);
    /// The wheel's turn at `elapsed` seconds of a spin from `startAngle` to `finalAngle` (smootherstep).
    static float WheelAngle(int startAngle, int finalAngle, float elapsed);

    int GetRandomRW();
    /// The wheel draws from a source of its own, seeded from the clock when the screen is made, so each
    /// run's spins differ; a test seeds it to repeat them.
    void SeedDraws(std::uint64_t seed) { mDraws.Seed(seed); }
    /// Screens made from now on are seeded as if none had been made before (a fresh start).
    static void RestartSeedCount();
    void OnEnter() override;
    void OnExit() override;
    void InnitMenu();
    void Spin();
    void ExitPopupRW();
    void WatchAds();
    void OnRewardAdsCallback(bool status, int reward);
    /// The popup is up with a reward not yet paid.
    bool IsRewardWaiting() const { return mRewardWaiting; }
    /// The wheel's current turn about z, degrees.
    float CurrentAngle() const { return mShownAngle; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void ScaleAmountsOnce();
    void TurnWheel(float degrees);
    void RewardByAngle();
    void ShowVideoButton();
    void HideRoot();
    void Wire(const char* name, void (RouleteMenu::*action)());
    platform::GameObject* Sector(int index) const;

    platform::Random mDraws;
    bool mAmountsScaled = false;
    bool mRewardWaiting = false;
    bool mWired = false;
    float mShownAngle = 0.0f;
    struct Wiring {
        platform::Ref<platform::ui::Button> button;
        platform::Event<>::Id id = 0;
    };
    std::vector<Wiring> mWiring;
};
