// Registers the replay components by their class names.
#pragma once

#include "platform/core/Registry.h"

void RegisterReplayComponents(platform::ComponentRegistry& registry);
