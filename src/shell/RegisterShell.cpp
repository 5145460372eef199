// Registers the app shell's component types (app root, menu manager, main menu, settings, cash shop) by
// their class names.
#include "shell/RegisterShell.h"

#include "shell/RegisterAppRoot.h"
#include "shell/RegisterMainMenu.h"
#include "shell/RegisterMenus.h"

void RegisterShellComponents(platform::ComponentRegistry& registry) {
    RegisterAppRootComponents(registry);
    RegisterMenuComponents(registry);
    RegisterMainMenuComponents(registry);
}
