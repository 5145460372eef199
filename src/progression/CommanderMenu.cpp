// The commander screen.
#include "progression/CommanderMenu.h"

#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "profile/PlayerProfile.h"
#include "progression/Commander3D.h"
#include "progression/ProgressionRules.h"
#include "progression/ScreenSupport.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsMng.h"

namespace {

using platform::ui::SetText;

using platform::ChildAt;
using platform::FindChild;
using platform::GameObject;
using platform::SetShown;
using playerProfile::PlayerProfile;

}  // namespace

// Lets the player browse heroes, buy one for cash and choose which one to use. mCurrentHeroId is
// the hero on display, while the profile's mCurrentHero is the one chosen; the two often differ.
// ShowCommander sets the first and derives the whole screen from it and the profile, and the
// unlock and select handlers act on it, change the profile and save. Start and OnEnter both bind
// the buttons, so either may run first.
void CommanderMenu::Describe(platform::FieldSet<CommanderMenu>& f) {
    f.Field("mKnightCost", &CommanderMenu::mKnightCost)
        .Field("mMageCost", &CommanderMenu::mMageCost)
        .Field("mUnlockBtn", &CommanderMenu::mUnlockBtn)
        .Field("mSelectBtn", &CommanderMenu::mSelectBtn)
        .Field("mSelectedSprite", &CommanderMenu::mSelectedSprite)
        .Field("mUnselectedSprite", &CommanderMenu::mUnselectedSprite)
        .Field("mSelectedColor", &CommanderMenu::mSelectedColor)
        .Field("mUnselectedColor", &CommanderMenu::mUnselectedColor)
        .Field("mCommingSoonBtn", &CommanderMenu::mCommingSoonBtn)
        .Field("mKnightSkills", &CommanderMenu::mKnightSkills)
        .Field("mMageSkills", &CommanderMenu::mMageSkills)
        .Field("mArcherSkills", &CommanderMenu::mArcherSkills)
        .Field("mLockIcon", &CommanderMenu::mLockIcon)
        .Field("mCommanderList", &CommanderMenu::mCommanderList);
}

void CommanderMenu::Start() {
    // A negative mCurrentHeroId means no hero has been displayed yet. If OnEnter has already
    // displayed one, Start leaves the screen alone.
    BindButtons();
    // The screen's first opening shows the knight.
    if (mCurrentHeroId < 0) ShowCommander(progression::HERO_KNIGHT);
}

void CommanderMenu::BindButtons() {
    // Both Start and OnEnter get here. Binding twice would add every listener twice, and one tap
    // on the select button would choose a hero and at once unselect it.
    if (mBound) return;
    mBound = true;
    const auto bind = [](GameObject* object, std::function<void()> action) {
        // An object without a Button component is simply left unbound.
        if (auto* button = platform::ComponentOn<platform::ui::Button>(object))
            button->AddListener(std::move(action));
    };
    bind(mUnlockBtn.Get(), [this] { OnUnclockChar(); });
    bind(mSelectBtn.Get(), [this] { OnUserSelected(); });
    bind(FindChild(&GetGameObject(), "Header/BackBtn"), [] {
        if (MenuNavigator* menus = MenuNavigator::Instance()) menus->OnBackToMain();
    });
    GameObject* list = mCommanderList.Get();
    // A child's position in the list is its hero id, so reordering the children changes which hero
    // each one opens. The id is captured by value because the loop variable is gone when the tap
    // comes.
    for (int id = 0; list && id < list->GetTransform().ChildCount(); ++id) {
        bind(ChildAt(list, id), [this, id] { ShowCommander(id); });
    }
}

void CommanderMenu::ShowViewer(bool shown) {
    // The viewer is looked up on first need and then kept; while none is found, each call searches
    // again and the screen works without the model.
    if (!m3DViewer) m3DViewer.Reset(platform::FindComponentOn<Commander3D>(GetWorld(), "Commander3D"));
    if (Commander3D* viewer = m3DViewer.Get()) viewer->GetGameObject().SetActive(shown);
}

void CommanderMenu::OnEnter() {
    BindButtons();
    ShowViewer(true);
    progression::ShowScreen(*this, true);
    // Each entry starts at the knight, whichever hero the profile has chosen.
    ShowCommander(progression::HERO_KNIGHT);
}

void CommanderMenu::OnExit() {
    ShowViewer(false);
    progression::ShowScreen(*this, false);
}

// Changes only the look; the choice itself is stored by the callers. The caption is the button's
// first child and is set even when the button has no image.
void CommanderMenu::SetSelectLook(bool chosen, const std::string& caption) {
    GameObject* select = mSelectBtn.Get();
    if (auto* image = platform::ComponentOn<platform::ui::Image>(select)) {
        image->mSprite = chosen ? mSelectedSprite : mUnselectedSprite;
        image->mColor = chosen ? mSelectedColor : mUnselectedColor;
    }
    SetText(ChildAt(select, 0), caption);
}

void CommanderMenu::ShowCommander(int id) {
    mCurrentHeroId = id;
    // HeroCost only tells whether the hero is for sale. The price shown here and charged in
    // OnUnclockChar comes from mMageCost for the mage and mKnightCost otherwise, so the two places
    // must stay in step.
    const bool comingSoon = !progression::HeroCost(id).has_value();
    SetShown(mKnightSkills, id == progression::HERO_KNIGHT);
    SetShown(mMageSkills, id == progression::HERO_MAGE);
    SetShown(mArcherSkills, comingSoon);
    SetShown(mCommingSoonBtn, comingSoon);
    GameObject* unlock = mUnlockBtn.Get();
    SetText(ChildAt(ChildAt(unlock, 0), 0),
            std::to_string(id == progression::HERO_MAGE ? mMageCost : mKnightCost));
    // Start can reach this without ShowViewer having run, so the viewer may still have to be
    // found.
    if (!m3DViewer) m3DViewer.Reset(platform::FindComponentOn<Commander3D>(GetWorld(), "Commander3D"));
    if (Commander3D* viewer = m3DViewer.Get()) viewer->ShowChar(id);
    PlayerProfile& profile = PlayerProfile::Instance();
    if (comingSoon) {
        // A hero without skills in battle is not sold: neither button is offered.
        SetShown(mSelectBtn, false);
        SetShown(unlock, false);
        SetShown(mLockIcon, true);
    } else if (profile.IsHeroUnlocked(id)) {
        SetShown(mSelectBtn, true);
        SetShown(mLockIcon, false);
        SetShown(unlock, false);
        const bool chosen = profile.mCurrentHero == id;
        SetSelectLook(chosen, chosen ? "Unselect" : "Select");
    } else {
        SetShown(mSelectBtn, false);
        SetShown(mLockIcon, true);
        SetShown(unlock, true);
        // The unlock button's first child holds the price, whose text is that child's own first
        // child; the second child is the caption.
        SetShown(ChildAt(unlock, 0), true);
        SetText(ChildAt(unlock, 1), "Unlock");
    }
    GameObject* list = mCommanderList.Get();
    for (int hero = 0; list && hero < list->GetTransform().ChildCount(); ++hero) {
        SetShown(FindChild(ChildAt(list, hero), "FocusImg"), hero == id);
    }
}

void CommanderMenu::OnUnclockChar() {
    PlayerProfile& profile = PlayerProfile::Instance();
    const int id = mCurrentHeroId;
    // Already bought (a second tap) or not for sale: nothing to pay.
    if (!progression::HeroCost(id) || profile.IsHeroUnlocked(id)) return;
    const int price = id == progression::HERO_MAGE ? mMageCost : mKnightCost;
    // Exactly enough is enough: 100 cash buys at a price of 100, while 99 shows the message and
    // leaves profile and screen unchanged.
    if (profile.GetInventoryProfile().GetQuantityById(playerProfile::ITEM_CASH) < price) {
        progression::ShowMessage(GetWorld(), NOT_ENOUGH_CASH);
        return;
    }
    SetShown(mLockIcon, false);
    SetShown(mSelectBtn, true);
    // Payment, unlocking and choosing all precede the single save, so the hero and the lowered
    // cash balance are stored together.
    profile.GetInventoryProfile().AddItem(playerProfile::ITEM_CASH, -price);
    profile.UnlockHero(id);
    profile.SetCurrentHero(id);
    profile.SaveProfile();
    SetShown(mUnlockBtn, false);
    GameFeatures::AnalyticsMng::Instance().LogEvent(GameFeatures::analyticsEvent::UNLOCK_HERO,
                                                    GameFeatures::analyticsEvent::PARAM_HERO_ID, id);
    // A bought hero is also the chosen one, so the button offers to unselect it. The controls are
    // updated one by one here, without another ShowCommander call.
    SetSelectLook(true, "Unselect");
}

// Works as a toggle: tapping the chosen hero stores -1, which stands for no hero, and tapping
// another owned hero replaces the choice. Only choosing is logged to analytics, but both outcomes
// are saved.
void CommanderMenu::OnUserSelected() {
    PlayerProfile& profile = PlayerProfile::Instance();
    if (!profile.IsHeroUnlocked(mCurrentHeroId)) return;
    if (profile.mCurrentHero == mCurrentHeroId) {
        SetSelectLook(false, "Select");
        profile.SetCurrentHero(-1);
    } else {
        SetSelectLook(true, "Un-Select");
        profile.SetCurrentHero(mCurrentHeroId);
        GameFeatures::AnalyticsMng::Instance().LogEvent(GameFeatures::analyticsEvent::SELECT_HERO,
                                                        GameFeatures::analyticsEvent::PARAM_HERO_ID,
                                                        mCurrentHeroId);
    }
    profile.SaveProfile();
}
