// One item of the initial-troop chooser.
#include "progression/InitialTroopCtrl.h"

#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/ui/Selectable.h"
#include "profile/PlayerProfile.h"
#include "progression/ScreenSupport.h"
#include "progression/TroopDetailMenu.h"
#include "progression/TroopsMenu.h"

// Handles a tap on one troop of a chooser: a locked troop leads to its detail screen, an unlocked
// one is saved in the player profile as the current choice and the menu is told to redraw. Init
// stores the menu, id and lock state that OnClick later decides on.
void InitialTroopCtrl::Describe(platform::FieldSet<InitialTroopCtrl>& f) {
    f.Field("mTroopId", &InitialTroopCtrl::mTroopId).Field("mIsUnlocked", &InitialTroopCtrl::mIsUnlocked);
}

void InitialTroopCtrl::Init(TroopsMenu* menu, int id, bool unlocked) {
    mTroopMenu.Reset(menu);
    mTroopId = id;
    mIsUnlocked = unlocked;
    platform::SetShown(platform::FindChild(&GetGameObject(), "LockPanel"), !unlocked);
}

void InitialTroopCtrl::Start() {
    // Set again here, so that an item whose lock state came from its fields instead of Init also
    // shows the right cover.
    platform::SetShown(platform::FindChild(&GetGameObject(), "LockPanel"), !mIsUnlocked);
    auto* button = GetGameObject().GetComponent<platform::ui::Button>();
    // An id of 0 stands for no listener yet, which keeps a repeated Start from adding a second
    // one.
    if (button && mClickId == 0) mClickId = button->AddListener([this] { OnClick(); });
}

void InitialTroopCtrl::OnClick() {
    platform::World& world = GetWorld();
    if (!mIsUnlocked) {
        if (auto* troops = progression::ScreenOnCanvas<TroopsMenu>(world, "TroopMenu")) {
            troops->GetGameObject().SetActive(false);
        }
        if (auto* detail = progression::ScreenOnCanvas<TroopDetailMenu>(world, "TroopDetailMenu")) {
            detail->OnEnter(mTroopId);
        }
        return;
    }
    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    // Tapping the present choice again needs no save or redraw.
    if (profile.mCurrentInitiTroopId == mTroopId) return;
    profile.mCurrentInitiTroopId = mTroopId;
    profile.SaveProfile();
    if (TroopsMenu* menu = mTroopMenu.Get()) menu->UpdateInitTroopUI(mTroopId);
}
