// Registers the component types of the menu manager, settings and cash shop screens by their class names.
#include "shell/RegisterMenus.h"

#include "shell/MenuMng.h"
#include "shell/SettingMenu.h"
#include "shell/ShopItemCtrl.h"
#include "shell/ShopMenu.h"

void RegisterMenuComponents(platform::ComponentRegistry& registry) {
    registry.Register<MenuMng>("MenuMng");
    registry.Register<SettingMenu>("SettingMenu");
    registry.Register<ShopItemCtrl>("ShopItemCtrl");
    registry.Register<ShopMenu>("ShopMenu");
}
