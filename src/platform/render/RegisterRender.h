// Registers the render module's component types by name, so scene documents can use them.
#pragma once

#include "platform/core/Registry.h"

namespace platform::render {

/// "CameraFollow". Safe to call again: a later registration replaces the earlier.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace platform::render
