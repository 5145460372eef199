// Registers the shared widgets' component types (popups, counters, sound and music players) by their class
// names.
#pragma once

#include "platform/core/Registry.h"

/// Safe to call again: a later registration replaces the earlier.
void RegisterWidgetComponents(platform::ComponentRegistry& registry);
