// Registers the effect and sound-source component types by name, so documents can use them.
#pragma once

#include "platform/core/Registry.h"

namespace platform {

void RegisterFxComponents(ComponentRegistry& registry);

}  // namespace platform
