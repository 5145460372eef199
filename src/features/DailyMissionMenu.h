// The daily missions screen (MENU_DAILY_MISSION): one item per mission, claimable ones first, and the
// time left until the missions renew.
#pragma once

#include <string>

#include "features/DailyMission.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "widgets/Fx_Collect.h"
#include "widgets/MenuNavigation.h"

class DailyMissionMenu;

/// One mission of the list: progress bar and reward while in progress, the claim button once done.
class MissionItem : public platform::Component {
  public:
    static constexpr const char* ICON_IN_PROGRESS = "UI/ItemsIcon/notification_small_icon_red";
    static constexpr const char* ICON_CLAIMABLE = "UI/ItemsIcon/notification_small_icon_green";
    static constexpr const char* ICON_DONE = "UI/ItemsIcon/check_green";
    static constexpr const char* CLAIMED_TEXT = "Claimed";
    static constexpr float COUNTER_DELAY = 0.8f;  ///< seconds from the claim to the counter roll
    static constexpr float REFRESH_DELAY = 1.5f;  ///< seconds from the claim to the list's refresh

    platform::Ref<platform::ui::Image> alarmIcon;
    platform::Ref<platform::ui::Text> textTitle;
    platform::Ref<platform::ui::Text> textDetail;
    platform::Ref<platform::GameObject> doneObj;  ///< reward and claim button of a finished mission
    platform::Ref<platform::ui::Image> iconDoneRW;
    platform::Ref<platform::ui::Text> numberItemsRW;
    platform::Ref<platform::GameObject> progressObj;  ///< reward and bar of a mission in progress
    platform::Ref<platform::ui::Image> iconProgressRW;
    platform::Ref<platform::ui::Text> numberProgressRW;
    platform::Ref<platform::ui::Slider> sliderProgress;  ///< its first text child says "n/m"
    platform::Ref<platform::ui::Button> buttonClaim;     ///< its first text child is the caption
    int mMissionID = -1;
    int mRewardId = -1;  ///< item of a claimable mission's reward
    int mNumberRW = 0;   ///< quantity of a claimable mission's reward
    platform::Ref<DailyMissionMenu> mDailyMenu;

    static void Describe(platform::FieldSet<MissionItem>& f);

    void InnitMission(const GameFeatures::DailyMission& mission, DailyMissionMenu& dailyMenu);
    void ClaimItem();

    void OnDestroy() override;

  private:
    platform::Event<>::Id mClaimId = 0;
};

class DailyMissionMenu : public platform::Component, public MenuScreen {
  public:
    static constexpr const char* TAG = "DailyMissionMenu";

    platform::Ref<platform::GameObject> scrollListObj;  ///< the list's content; holds only the items
    platform::Ref<platform::GameObject> contenObj;      ///< the item template (a MissionItem)
    platform::Ref<platform::GameObject> mPopupNode;     ///< the panel that slides
    platform::Ref<platform::ui::Text> mRenewTxt;        ///< when the missions renew
    platform::Ref<Fx_Collect> mCoinCollectVFX;
    platform::Ref<Fx_Collect> mCashCollectVFX;
    const GameFeatures::DailyMissionConfig* mConfig = nullptr;  ///< the system's, read at UpdateUI

    static void Describe(platform::FieldSet<DailyMissionMenu>& f);

    /// "New missions in 5 h 12 min (00:00 UTC)", counted from the clock to the next UTC midnight.
    static std::string RenewText();

    void OnEnter() override;
    void OnExit() override;
    void UpdateUI();
    void OnRefresh();
    void PlayCollectVFX(int id);
    /// Destroys the listed items.
    void ClearList();

    void Start() override;

  private:
    void AddItem(const GameFeatures::DailyMission& mission);
    void HideRoot();
    /// The close button ("CloseBtn" below this object) leaves the screen; wired once.
    void WireClose();

    platform::Event<>::Id mCloseId = 0;
};
