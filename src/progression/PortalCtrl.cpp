// One portal widget of the main menu's world.
#include "progression/PortalCtrl.h"

#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "profile/PlayerProfile.h"
#include "progression/PortalPopup.h"
#include "progression/ProgressionRules.h"
#include "progression/ScreenSupport.h"
#include "services/AnalyticsMng.h"

// Keeps one portal's level, speed and next price, colours its marker and sells its upgrades for
// cash. A tap on its button opens the popup and passes this widget to it. OnUpgrade charges the
// price, writes the new step to the army profile and refreshes the widget through InitData before
// saving.
void PortalCtrl::Describe(platform::FieldSet<PortalCtrl>& f) {
    f.Field("mId", &PortalCtrl::mId)
        .Field("MAX_LEVEL", &PortalCtrl::MAX_LEVEL)
        .Field("mDetailPopup", &PortalCtrl::mDetailPopup)
        .Field("mPortalImage", &PortalCtrl::mPortalImage);
}

void PortalCtrl::Start() {
    auto* button = GetGameObject().GetComponentInChildren<platform::ui::Button>(true);
    if (button && mClickId == 0) mClickId = button->AddListener([this] { OnOpenDetailMenu(); });
}

void PortalCtrl::SetMarker() {
    if (platform::ui::Image* marker = mPortalImage.Get())
        marker->mColor = mLevel > 0 ? OPEN_COLOR : LOCKED_COLOR;
}

void PortalCtrl::InitData(int id, int level, float speed, int baseCost) {
    mId = id;
    mLevel = level;
    mSpd = speed;
    mUpgradeCost = baseCost;
    SetMarker();
}

void PortalCtrl::UpdateUI() {
    // At the top level the marker keeps its look.
    if (mLevel >= MAX_LEVEL) return;
    SetMarker();
}

void PortalCtrl::OnOpenDetailMenu() {
    platform::GameObject* popup = mDetailPopup.Get();
    // An assigned popup object takes precedence; when none is set, the popup is looked up by name
    // on the canvas.
    auto* detail = popup ? popup->GetComponent<PortalPopup>()
                         : progression::ScreenOnCanvas<PortalPopup>(GetWorld(), "PortalPopup");
    if (detail) detail->OnEnter(this);
}

void PortalCtrl::OnUpgrade() {
    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    playerProfile::Inventory& inventory = profile.GetInventoryProfile();
    // A price below zero is refused next, since charging -50 would add 50 cash.
    const int price = mUpgradeCost;
    // A second tap before the popup refreshed finds the top level or too little cash.
    if (mLevel >= MAX_LEVEL || price < 0 || inventory.GetQuantityById(playerProfile::ITEM_CASH) < price)
        return;
    const int oldLevel = mLevel;
    const progression::PortalStep step = progression::NextPortalStep(mLevel, mSpd, mUpgradeCost);
    // Leaving level 0 is the unlock, so later upgrades aren't logged; portal 0 isn't logged
    // either.
    if (oldLevel == 0 && mId != 0) GameFeatures::AnalyticsMng::Instance().LogUserUnlockPortal(mId);
    inventory.AddItem(playerProfile::ITEM_CASH, -price);
    profile.GetArmyProfile().UpGradePortal(mId, step.level, step.speed, step.cost);
    // The widget takes the same values as the profile, so the next upgrade starts from the new
    // level and price.
    InitData(mId, step.level, step.speed, step.cost);
    profile.SaveProfile();
}
