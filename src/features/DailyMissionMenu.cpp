// The daily missions screen and its mission items.
#include "features/DailyMissionMenu.h"

#include <cstdint>

#include "features/FeatureLinks.h"
#include "platform/core/Document.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/io/Clock.h"
#include "profile/GlobalDefine.h"
#include "profile/Inventory.h"
#include "widgets/MenuUIComponet.h"

namespace {

using platform::ui::SetText;

using platform::GameObject;
using platform::SetShown;

// Shows the daily missions as a list of cloned items and turns a tap on an item's button into a
// claim. OnEnter opens the screen, UpdateUI empties the list and clones the template for each
// mission, and InnitMission fills the clone and hooks its button. ClaimItem passes the mission id
// to DailyMissionSystem, then has the menu play the effect and schedule the counter roll and the
// rebuild. The menu reads the system's own config through a plain pointer, fetched again at each
// UpdateUI.
void SetChildText(platform::GameObject* object, const std::string& value) {
    if (!object) return;
    SetText(object->GetComponentInChildren<platform::ui::Text>(true), value);
}

// A null image is skipped, so InnitMission need not check each reference.
void SetSprite(platform::ui::Image* image, const std::string& sprite) {
    if (image) image->mSprite = sprite;
}

}  // namespace

// ---- MissionItem -------------------------------------------------------------------------------------

void MissionItem::Describe(platform::FieldSet<MissionItem>& f) {
    // A new reference needs its own line here to be part of the field set. The mission id, reward
    // and menu are not listed; InnitMission sets them on each clone.
    f.Field("alarmIcon", &MissionItem::alarmIcon)
        .Field("textTitle", &MissionItem::textTitle)
        .Field("textDetail", &MissionItem::textDetail)
        .Field("doneObj", &MissionItem::doneObj)
        .Field("iconDoneRW", &MissionItem::iconDoneRW)
        .Field("numberItemsRW", &MissionItem::numberItemsRW)
        .Field("progressObj", &MissionItem::progressObj)
        .Field("iconProgressRW", &MissionItem::iconProgressRW)
        .Field("numberProgressRW", &MissionItem::numberProgressRW)
        .Field("sliderProgress", &MissionItem::sliderProgress)
        .Field("buttonClaim", &MissionItem::buttonClaim);
}

// Puts the item into one of three states. With a requirement of 10, progress 4 shows the bar with
// "4/10", 10 unclaimed shows the reward with an enabled button, and 10 claimed shows it with the
// button disabled and captioned CLAIMED_TEXT.
void MissionItem::InnitMission(const GameFeatures::DailyMission& mission, DailyMissionMenu& dailyMenu) {
    mDailyMenu.Reset(&dailyMenu);
    mMissionID = mission.mId;
    SetText(textTitle.Get(), mission.mTitle);
    SetText(textDetail.Get(), mission.mDes);
    const std::string icon = GameFeatures::RewardIconPath(mission.mInvenItemID);
    SetSprite(iconDoneRW.Get(), icon);
    SetSprite(iconProgressRW.Get(), icon);
    platform::ui::Button* claim = buttonClaim.Get();
    // The id check keeps a second call on the same item from adding a second listener. The lambda
    // captures this, which is why OnDestroy has to remove it.
    if (claim && mClaimId == 0) mClaimId = claim->AddListener([this] { ClaimItem(); });
    if (mission.IsInProgress()) {
        SetSprite(alarmIcon.Get(), ICON_IN_PROGRESS);
        SetText(numberProgressRW.Get(), "x" + std::to_string(mission.mNumber));
        if (platform::ui::Slider* bar = sliderProgress.Get()) {
            bar->SetMaxValue(static_cast<float>(mission.mRequirement));
            bar->SetValue(static_cast<float>(mission.mCurrentProcess));
            SetChildText(&bar->GetGameObject(), std::to_string(mission.mCurrentProcess) + "/" +
                                                    std::to_string(mission.mRequirement));
        }
        SetShown(progressObj, true);
        SetShown(doneObj, false);
        return;
    }
    SetText(numberItemsRW.Get(), "x" + std::to_string(mission.mNumber));
    SetShown(doneObj, true);
    SetShown(progressObj, false);
    if (mission.IsClaimable()) {
        SetSprite(alarmIcon.Get(), ICON_CLAIMABLE);
        // Set for a claimable mission only; ClaimItem needs both for the effect and the counter.
        mRewardId = mission.mInvenItemID;
        mNumberRW = mission.mNumber;
        if (claim) claim->mInteractable = true;
        return;
    }
    SetSprite(alarmIcon.Get(), ICON_DONE);
    if (claim) {
        claim->mInteractable = false;
        SetChildText(&claim->GetGameObject(), CLAIMED_TEXT);
    }
}

void MissionItem::ClaimItem() {
    platform::ui::Button* claim = buttonClaim.Get();
    if (claim) {
        // The button is also the lock: the first tap disables it, and further taps stop here until
        // the rebuild replaces the item. Without a button the claim goes on, and IsClaimable in
        // the system still decides whether it pays.
        if (!claim->mInteractable) return;
        claim->mInteractable = false;
    }
    GameFeatures::DailyMissionSystem::Instance().OnMissionRewardClaimed(mMissionID);
    DailyMissionMenu* menu = mDailyMenu.Get();
    if (menu) menu->PlayCollectVFX(mRewardId);
    // The counter rolls as the effect arrives; the list is rebuilt once it has flown, so the claimed
    // mission moves to the done group.
    if (!menu) return;
    // The delayed calls capture the screen and copies of the reward, not this, because the item
    // may be destroyed before they run. They are also scheduled on the menu, not on the item, and
    // test the reference first since the screen may be gone as well.
    platform::Ref<DailyMissionMenu> screen(menu);
    const int item = mRewardId;
    const int amount = mNumberRW;
    menu->Invoke(
        [screen, item, amount] {
            if (screen) GameFeatures::RollCounter(screen->GetWorld(), item, amount);
        },
        COUNTER_DELAY);
    menu->Invoke(
        [screen] {
            // When no tagged menu is found nothing is refreshed; the next OnEnter rebuilds the
            // list in any case.
            GameObject* tagged = screen ? screen->GetWorld().FindWithTag(DailyMissionMenu::TAG) : nullptr;
            if (auto* found = tagged ? tagged->GetComponent<DailyMissionMenu>() : nullptr) found->OnRefresh();
        },
        REFRESH_DELAY);
}

// Runs for the items ClearList destroys at each rebuild. The listener holds a raw this, so it must
// not outlive the item.
void MissionItem::OnDestroy() {
    if (platform::ui::Button* claim = buttonClaim.Get(); claim && mClaimId != 0)
        claim->RemoveListener(mClaimId);
    mClaimId = 0;
}

// ---- DailyMissionMenu --------------------------------------------------------------------------------

void DailyMissionMenu::Describe(platform::FieldSet<DailyMissionMenu>& f) {
    f.Field("scrollListObj", &DailyMissionMenu::scrollListObj)
        .Field("contenObj", &DailyMissionMenu::contenObj)
        .Field("mPopupNode", &DailyMissionMenu::mPopupNode)
        .Field("mRenewTxt", &DailyMissionMenu::mRenewTxt)
        .Field("mCoinCollectVFX", &DailyMissionMenu::mCoinCollectVFX)
        .Field("mCashCollectVFX", &DailyMissionMenu::mCashCollectVFX);
}

std::string DailyMissionMenu::RenewText() {
    constexpr std::int64_t DAY = 86400;
    const std::int64_t now = platform::Clock::Current().UtcNow().mUnixSeconds;
    // In C++ the remainder of a negative number is negative, so DAY is added and the remainder
    // taken again: -1 gives 86399, the last second of the day before. The result stays within
    // 0..86399.
    const std::int64_t intoDay = ((now % DAY) + DAY) % DAY;
    // Exactly at midnight this is a full 86400, shown as 24 h 0 min.
    const std::int64_t left = DAY - intoDay;
    const std::int64_t hours = left / 3600;
    const std::int64_t minutes = (left % 3600 + 59) / 60;
    return "New missions in " + std::to_string(hours) + " h " + std::to_string(minutes) + " min (00:00 UTC)";
}

void DailyMissionMenu::Start() {
    WireClose();
}

// Called from both Start and OnEnter, so the button works whichever comes first; mCloseId keeps
// the second call from adding another listener.
void DailyMissionMenu::WireClose() {
    if (GameObject* close = platform::FindDescendant(GetGameObject(), "CloseBtn")) {
        if (auto* button = close->GetComponent<platform::ui::Button>(); button && mCloseId == 0)
            mCloseId = button->AddListener([this] { OnExit(); });
    }
}

void DailyMissionMenu::OnEnter() {
    // A MenuUIComponet on the root takes over the showing; without one the object is simply
    // activated. HideRoot makes the same choice, so change the two together.
    if (auto* ui = GetGameObject().GetComponent<MenuUIComponet>()) {
        ui->OnEnter();
    } else {
        GetGameObject().SetActive(true);
    }
    WireClose();
    // The list is filled before the transition starts, so the panel comes in with current
    // missions.
    UpdateUI();
    MenuNavigator::PlayMenuTrasition(mPopupNode ? mPopupNode.Get() : &GetGameObject(), E_ANIM_VERTICAL_RTL,
                                     E_JUMP_IN, nullptr);
}

void DailyMissionMenu::OnExit() {
    // The callback may run after the screen has been destroyed, so it holds a reference it can
    // test instead of this.
    platform::Ref<DailyMissionMenu> self(this);
    MenuNavigator::PlayMenuTrasition(mPopupNode ? mPopupNode.Get() : &GetGameObject(), E_ANIM_VERTICAL_RTL,
                                     E_JUMP_OUT, [self] {
                                         if (DailyMissionMenu* screen = self.Get()) {
                                             screen->HideRoot();
                                             GameFeatures::ReturnToMainMenu(screen->GetWorld());
                                         }
                                     });
}

void DailyMissionMenu::HideRoot() {
    if (auto* ui = GetGameObject().GetComponent<MenuUIComponet>()) {
        ui->OnExit();
    } else {
        GetGameObject().SetActive(false);
    }
}

void DailyMissionMenu::ClearList() {
    GameObject* list = scrollListObj.Get();
    if (!list) return;
    // Copied first: destroying detaches children from the list being walked.
    const std::vector<GameObject*> items = list->GetTransform().Children();
    // Everything below the list goes, so the item template must be kept outside it.
    for (GameObject* item : items) {
        // Switched off as well, so that an old item does not show beside its replacement if the
        // destruction takes effect later.
        item->SetActive(false);
        GetWorld().Destroy(*item);
    }
}

void DailyMissionMenu::UpdateUI() {
    ClearList();
    // The time left is worked out only here, so it does not count down while the screen stays
    // open.
    SetText(mRenewTxt.Get(), RenewText());
    mConfig = GameFeatures::DailyMissionSystem::Instance().GetConfig();
    if (!mConfig) return;
    // Three passes group the missions and keep file order within each group. The three tests
    // exclude one another and cover each case, so a mission is added once: done, in progress,
    // claimable in the file come out as claimable, in progress, done.
    for (const GameFeatures::DailyMission& m : mConfig->mListMission)
        if (m.IsClaimable()) AddItem(m);
    for (const GameFeatures::DailyMission& m : mConfig->mListMission)
        if (m.IsInProgress()) AddItem(m);
    for (const GameFeatures::DailyMission& m : mConfig->mListMission)
        if (m.IsDone()) AddItem(m);
}

void DailyMissionMenu::AddItem(const GameFeatures::DailyMission& mission) {
    GameObject* templ = contenObj.Get();
    GameObject* list = scrollListObj.Get();
    if (!templ || !list) return;
    GameObject* copy = platform::document::Clone(*templ, list);
    if (!copy) return;
    copy->SetActive(true);
    if (auto* item = copy->GetComponent<MissionItem>()) item->InnitMission(mission, *this);
}

void DailyMissionMenu::OnRefresh() {
    UpdateUI();
}

// Only cash and coins have an effect. For another reward nothing plays, yet ClaimItem still
// schedules the counter roll and the rebuild.
void DailyMissionMenu::PlayCollectVFX(int id) {
    Fx_Collect* effect = nullptr;
    if (id == playerProfile::ITEM_CASH) effect = mCashCollectVFX.Get();
    if (id == playerProfile::ITEM_COIND) effect = mCoinCollectVFX.Get();
    if (!effect) return;
    effect->SetTarget(id);
    effect->PlayEffect();
}
