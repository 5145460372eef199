// Registers the app shell's component types (shared widgets and sound managers) by their class names.
#pragma once

#include "platform/core/Registry.h"

/// Safe to call again: a later registration replaces the earlier.
void RegisterShellComponents(platform::ComponentRegistry& registry);
