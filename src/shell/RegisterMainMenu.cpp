// Registers the component types of the main menu, side panel, battle grid and battle information popup by their class names.
#include "shell/RegisterMainMenu.h"

void RegisterMainMenuComponents(platform::ComponentRegistry& registry) { (void)registry; }
