// Registers the app shell's component types (app root, menu manager, main menu, settings, cash shop) by
// their class names.
#pragma once

#include "platform/core/Registry.h"

/// Safe to call again: a later registration replaces the earlier.
void RegisterShellComponents(platform::ComponentRegistry& registry);
