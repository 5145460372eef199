// Registers the animation module's component types by name, so scene and template documents can use them.
#pragma once

#include "platform/core/Registry.h"

namespace platform {

void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace platform
