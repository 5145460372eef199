// The seven-day gift of a new player: one reward per day for the first seven days after the first login,
// each claimed once, and its screen opened from the main menu.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "widgets/MenuNavigation.h"

namespace GameFeatures {

struct RewardItem {
    int mRewardId = -1;  ///< eITEM_ID
    int mNumber = 0;     ///< quantity
    RewardItem() = default;
    RewardItem(int rewardId, int number) : mRewardId(rewardId), mNumber(number) {}
    bool operator==(const RewardItem&) const = default;
};

class NewPlayerReward;

/// One day of the gift: its day number, its reward, and the tap that claims it on its day.
class DailyReward : public platform::Component {
  public:
    int mDay = 0;  ///< day index 0..6
    RewardItem mReward;
    platform::Ref<platform::ui::Text> mDayTxt;
    platform::Ref<platform::ui::Image> mIcon;
    platform::Ref<platform::ui::Text> mAmountTxt;
    platform::Ref<platform::GameObject> mCheckObj;      ///< shown once claimed
    platform::Ref<platform::GameObject> mHighlightObj;  ///< shown on the day that can be claimed now
    platform::Ref<platform::ui::Button> mClaimBtn;

    static void Describe(platform::FieldSet<DailyReward>& f);

    void InitReward(const RewardItem& item, int day);
    /// Claims this day's reward when it is the day to claim and it was not claimed; then the screen
    /// refreshes.
    void OnPlayerRewarded();
    void SetHighlight(bool on);
    void SetUIChecked(bool on);

    void OnDestroy() override;

    platform::Ref<NewPlayerReward> mScreen;

  private:
    platform::Event<>::Id mClaimId = 0;
};

/// The screen. The day index counts whole UTC calendar days from the first login, so it keeps counting
/// across the turn of the year; a clock set back before the first login offers nothing.
class NewPlayerReward : public platform::Component, public MenuScreen {
  public:
    static constexpr int DAYS = 7;
    static constexpr const char* FIRST_DAY_KEY = "FirstDayLogin";    ///< int: UTC day of the year
    static constexpr const char* FIRST_DATE_KEY = "FirstLoginDate";  ///< string: UTC date and time
    static constexpr const char* CLAIM_KEY_PREFIX = "reward_";       ///< + day index: 1 once claimed

    std::vector<RewardItem> mListReward;
    platform::Ref<platform::GameObject> mRewardContentObj;  ///< child i is the widget of day i
    platform::Ref<platform::ui::Text> mStatusTxt;
    platform::Ref<platform::GameObject> mPopupNode;

    static void Describe(platform::FieldSet<NewPlayerReward>& f);

    /// The seven rewards, in day order.
    static std::array<RewardItem, DAYS> RewardTable();
    /// Days since the first login (fixing the first login at the first call); -1 before it (a clock set
    /// back). Days past 6 mean the gift is over.
    static int CheckReward();
    static bool IsClaimed(int day);
    /// Whether today's gift waits to be claimed.
    static bool IsTodayClaimable();
    /// Pays the day's reward if `day` is today's index within the seven days and it was not claimed.
    static bool Claim(int day);

    void InitReward();
    void Refresh();
    void OnEnter() override;
    void OnExit() override;

    void Start() override;

  private:
    void HideRoot();
    platform::Event<>::Id mCloseId = 0;
};

}  // namespace GameFeatures

/// The main menu's gift button: shown during the seven days, with a badge while today's gift waits.
class NewPlayerRewardButton : public platform::Component {
  public:
    platform::Ref<platform::GameObject> mButton;
    platform::Ref<platform::GameObject> mBadge;

    static void Describe(platform::FieldSet<NewPlayerRewardButton>& f) {
        f.Field("mButton", &NewPlayerRewardButton::mButton).Field("mBadge", &NewPlayerRewardButton::mBadge);
    }

    void Update() override;
};
