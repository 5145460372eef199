// Registers the infinite mode's component types by their class names.
#pragma once

#include "platform/core/Registry.h"

/// Safe to call again: a later registration replaces the earlier.
void RegisterInfiniteComponents(platform::ComponentRegistry& registry);
