// Finding the main menu from the feature screens.
#include "features/FeatureLinks.h"

#include "platform/core/GameObject.h"
#include "profile/GlobalDefine.h"
#include "profile/Inventory.h"
#include "widgets/UpdateInventory.h"

namespace GameFeatures {

// Connects the daily screens with reward icons, the currency counters and the main menu. Counters
// and menu are looked up in the world on each call, and when the object or its component is absent
// the call does nothing or returns null.
std::string RewardIconPath(int itemId) {
    if (itemId == playerProfile::ITEM_INFINITY_GEM) return "UI/ItemsIcon/icon_infinity_gem";
    return std::string(globalDefine::GlobalDefine::GetIconPathByID(itemId));
}

void RollCounter(platform::World& world, int itemId, int amount) {
    platform::GameObject* counters = world.FindWithTag("PlayerInventory");
    if (auto* roll = counters ? counters->GetComponent<UpdateInventory>() : nullptr)
        roll->UpdateResource(itemId, amount);
}

MainMenuPort* FindMainMenu(platform::World& world) {
    // Inactive objects are searched too, since the main menu may be hidden while a feature screen
    // is open.
    platform::GameObject* menu = world.FindIncludingInactive("MainCanVas/MainMenu");
    return menu ? menu->GetComponent<MainMenuPort>() : nullptr;
}

void ReturnToMainMenu(platform::World& world) {
    if (MainMenuPort* menu = FindMainMenu(world)) menu->BackToMainMenu();
}

}  // namespace GameFeatures
