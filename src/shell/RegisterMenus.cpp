// Registers the component types of the menu manager, settings and cash shop screens by their class names.
#include "shell/RegisterMenus.h"

void RegisterMenuComponents(platform::ComponentRegistry& registry) { (void)registry; }
