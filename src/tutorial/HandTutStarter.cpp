// When the troop screens' pointing hand starts.
#include "tutorial/HandTutStarter.h"

#include "platform/core/GameObject.h"
#include "profile/PlayerProfile.h"

bool HandTutStarter::IsDue() const {
    const HandTutCtrl* hand = mHand.Get();
    if (!hand || hand->GetGameObject().ActiveSelf() || HandTutCtrl::IsDone()) return false;
    const platform::GameObject* screen = mShownWith.Get();
    if (!screen || !screen->ActiveInHierarchy()) return false;
    const platform::GameObject* other = mHiddenWith.Get();
    if (other && other->ActiveInHierarchy()) return false;
    const playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    if (profile.mCurrentBattleID < mFromBattle) return false;
    // The raise takes more than its price: exactly the price is not enough.
    const int coins = profile.GetInventoryProfile().GetQuantityById(playerProfile::ITEM_COIND);
    return profile.GetNextLvlUpdateInitTroop() < coins;
}

void HandTutStarter::LateUpdate() {
    if (IsDue()) mHand->ActiveTutSequence();
}
