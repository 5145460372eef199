// The portal popup.
#include "progression/PortalPopup.h"

#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "profile/PlayerProfile.h"
#include "progression/PortalCtrl.h"
#include "progression/ProgressionRules.h"
#include "progression/ScreenSupport.h"
#include "progression/TroopsMenu.h"

namespace {

using platform::ui::SetText;

using platform::SetShown;

}  // namespace

// Lists the references that belong to the layout; mPortal and mBound are left out because OnEnter
// and BindButtons set them at run time.
void PortalPopup::Describe(platform::FieldSet<PortalPopup>& f) {
    f.Field("mCostTxt", &PortalPopup::mCostTxt)
        .Field("mUpgradeTxt", &PortalPopup::mUpgradeTxt)
        .Field("mSpeedTxt", &PortalPopup::mSpeedTxt)
        .Field("mVfx", &PortalPopup::mVfx)
        .Field("mIgame", &PortalPopup::mIgame)
        .Field("mUpgradeBtn", &PortalPopup::mUpgradeBtn)
        .Field("upgadeValueTxt", &PortalPopup::upgadeValueTxt);
}

void PortalPopup::Start() {
    BindButtons();
}

// Called from both Start and OnEnter, so the buttons work whichever runs first. mBound keeps the
// listeners from being added twice, which would make one tap buy two steps.
void PortalPopup::BindButtons() {
    if (mBound) return;
    mBound = true;
    if (platform::ui::Button* button = mUpgradeBtn.Get()) button->AddListener([this] { OnUpgrade(); });
    for (const char* close : {"Popup/CloseBtn", "Dim"}) {
        if (auto* b =
                platform::ComponentOn<platform::ui::Button>(platform::FindChild(&GetGameObject(), close))) {
            b->AddListener([this] { OnExit(); });
        }
    }
}

void PortalPopup::OnEnter(PortalCtrl* p) {
    BindButtons();
    progression::ShowScreen(*this, true);
    // Set before UpdateUI, which reads all it shows from this portal; the same popup serves
    // whichever portal was tapped last.
    mPortal.Reset(p);
    UpdateUI();
}

void PortalPopup::UpdateUI() {
    PortalCtrl* portal = mPortal.Get();
    if (!portal) return;
    if (auto* title =
            platform::ComponentOn<platform::ui::Text>(platform::FindChild(&GetGameObject(), "Popup/Title"))) {
        // Ids count from 0 and titles from 1: id 0 reads "Portal 1".
        title->mText = "Portal " + std::to_string(portal->mId + 1);
    }
    SetText(mCostTxt, std::to_string(portal->mUpgradeCost));
    SetText(mSpeedTxt, "Speed: " + progression::ShortestDecimal(portal->mSpd) + "s");
    platform::ui::Button* button = mUpgradeBtn.Get();
    platform::GameObject* buttonObject = button ? &button->GetGameObject() : nullptr;
    // Found by position, so reordering the button's children in the layout would hide or show the
    // wrong ones.
    platform::GameObject* priceIcon = platform::ChildAt(buttonObject, 1);
    platform::GameObject* price = platform::ChildAt(buttonObject, 2);
    // Returns before the cash check below, which could otherwise enable the button again at the
    // top level.
    if (portal->mLevel >= portal->MAX_LEVEL) {
        SetText(mUpgradeTxt, "Max Lvl");
        SetShown(upgadeValueTxt, false);
        if (button) button->mInteractable = false;
        SetShown(priceIcon, false);
        SetShown(price, false);
        SetShown(mVfx, true);
        if (platform::ui::Image* picture = mIgame.Get()) picture->mColor = {1.0f, 1.0f, 1.0f, 1.0f};
        return;
    }
    SetText(mUpgradeTxt, "Upgrade");
    // Undoes what the top-level branch hid when the popup was last filled for a finished portal.
    SetShown(buttonObject, true);
    SetShown(priceIcon, true);
    SetShown(price, true);
    const int cash = playerProfile::PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(
        playerProfile::ITEM_CASH);
    // Cash equal to the price is enough, as in BuyPortalStep.
    const bool affordable = cash >= portal->mUpgradeCost;
    if (button) button->mInteractable = affordable;
    SetShown(upgadeValueTxt, affordable);
    const bool unlocked = portal->mLevel > 0;
    SetShown(mVfx, unlocked);
    if (platform::ui::Image* picture = mIgame.Get()) {
        picture->mColor = unlocked ? platform::Color{1.0f, 1.0f, 1.0f, 1.0f} : LOCKED_TINT;
    }
    // Has to come last: it replaces the "Upgrade" text and hides the value label that
    // affordability may just have shown.
    if (!unlocked) {
        SetText(mUpgradeTxt, "Unlock");
        SetShown(upgadeValueTxt, false);
    }
}

void PortalPopup::OnUpgrade() {
    if (PortalCtrl* portal = mPortal.Get()) portal->OnUpgrade();
    // Runs whether or not the step was bought, since the price, interval and cash may all have
    // changed.
    UpdateUI();
}

void PortalPopup::OnExit() {
    // ScreenOnCanvas finds the troops menu even while it is hidden, so its portal information is
    // refreshed before this popup closes.
    if (auto* troops = progression::ScreenOnCanvas<TroopsMenu>(GetWorld(), "TroopMenu"))
        troops->UpdatePortalInfor();
    progression::ShowScreen(*this, false);
}
