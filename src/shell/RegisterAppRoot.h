// Registers the component types of the app root (loader, GameMng, keep-alive markers, internet check) by
// their class names.
#pragma once

#include "platform/core/Registry.h"

void RegisterAppRootComponents(platform::ComponentRegistry& registry);
