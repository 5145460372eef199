// Registers the component types of the menu manager, settings and cash shop screens by their class names.
#include "shell/RegisterMenus.h"

#include "shell/MenuMng.h"
#include "shell/MenuUIComponet.h"
#include "shell/SettingMenu.h"
#include "shell/ShopItemCtrl.h"
#include "shell/ShopMenu.h"

void RegisterMenuComponents(platform::ComponentRegistry& registry) {
    registry.Register<MenuMng>("MenuMng");
    registry.Register<MenuUIComponet>("MenuUIComponet");
    registry.Register<SettingMenu>("SettingMenu");
    registry.Register<ShopItemCtrl>("ShopItemCtrl");
    registry.Register<ShopMenu>("ShopMenu");
}
