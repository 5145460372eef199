// Registers the physics component types (colliders, camera) by their class names.
#pragma once

#include "platform/core/Registry.h"

namespace platform {

/// "SphereCollider", "BoxCollider", "Camera". Safe to call again: a later registration replaces the earlier.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace platform
