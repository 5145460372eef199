// Registers the component types of the battle result popup, chests and card packs by their class names.
#pragma once

#include "platform/core/Registry.h"

void RegisterResultComponents(platform::ComponentRegistry& registry);
