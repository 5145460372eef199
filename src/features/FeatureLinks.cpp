// Finding the main menu from the feature screens.
#include "features/FeatureLinks.h"

#include "platform/core/GameObject.h"

namespace GameFeatures {

MainMenuPort* FindMainMenu(platform::World& world) {
    platform::GameObject* menu = world.FindIncludingInactive("MainCanVas/MainMenu");
    return menu ? menu->GetComponent<MainMenuPort>() : nullptr;
}

void ReturnToMainMenu(platform::World& world) {
    if (MainMenuPort* menu = FindMainMenu(world)) menu->BackToMainMenu();
}

}  // namespace GameFeatures
