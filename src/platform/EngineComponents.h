// Registers every component type of the engine layer, so that documents can name them.
#pragma once

#include "platform/core/Registry.h"

namespace platform {

/// Animation, effects, navigation, physics and UI components (the window's own come with it).
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace platform
