// Finding the main menu from the feature screens.
#include "features/FeatureLinks.h"

#include "platform/core/GameObject.h"
#include "profile/GlobalDefine.h"
#include "profile/Inventory.h"

namespace GameFeatures {

std::string RewardIconPath(int itemId) {
    if (itemId == playerProfile::ITEM_INFINITY_GEM) return "UI/ItemsIcon/icon_infinity_gem";
    return std::string(globalDefine::GlobalDefine::GetIconPathByID(itemId));
}

MainMenuPort* FindMainMenu(platform::World& world) {
    platform::GameObject* menu = world.FindIncludingInactive("MainCanVas/MainMenu");
    return menu ? menu->GetComponent<MainMenuPort>() : nullptr;
}

void ReturnToMainMenu(platform::World& world) {
    if (MainMenuPort* menu = FindMainMenu(world)) menu->BackToMainMenu();
}

}  // namespace GameFeatures
