// Registers the navigation components by their type names, so that documents can name them.
#pragma once

#include "platform/core/Registry.h"

namespace platform {

/// NavMeshAgent, NavMeshSurface and NavMeshObstacle; registering twice replaces the first time.
void RegisterNavComponents(ComponentRegistry& registry);

}  // namespace platform
