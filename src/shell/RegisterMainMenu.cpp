// Registers the component types of the main menu, side panel, battle grid and battle information popup by
// their class names.
#include "shell/RegisterMainMenu.h"

#include "shell/GameLevelInfor.h"
#include "shell/LevelIconCtrl.h"
#include "shell/LevelMenu.h"
#include "shell/MainMenu.h"
#include "shell/SideMenu.h"

void RegisterMainMenuComponents(platform::ComponentRegistry& registry) {
    registry.Register<MainMenu>("MainMenu");
    registry.Register<SideMenu>("SideMenu");
    registry.Register<LevelMenu>("LevelMenu");
    registry.Register<LevelIconCtrl>("LevelIconCtrl");
    registry.Register<GameLevelInfor>("GameLevelInfor");
}
