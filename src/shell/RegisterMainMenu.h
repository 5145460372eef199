// Registers the component types of the main menu, side panel, battle grid and battle information popup by
// their class names.
#pragma once

#include "platform/core/Registry.h"

void RegisterMainMenuComponents(platform::ComponentRegistry& registry);
