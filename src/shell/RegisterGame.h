// The one registration of every component type the game's scenes name, folder by folder.
#pragma once

#include "platform/core/Registry.h"

/// The engine's (without the renderer, which the executable adds) and every game folder's component types.
/// Safe to call again: a later registration replaces the earlier.
void RegisterGameComponents(platform::ComponentRegistry& registry);
