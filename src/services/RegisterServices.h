// Registers the game services' component types (the rewarded-video wrapper and its stand-in screen) by their
// class names.
#pragma once

#include "platform/core/Registry.h"

/// Safe to call again: a later registration replaces the earlier.
void RegisterServicesComponents(platform::ComponentRegistry& registry);
