// Registers the component types of the menu manager, settings and cash shop screens by their class names.
#pragma once

#include "platform/core/Registry.h"

void RegisterMenuComponents(platform::ComponentRegistry& registry);
