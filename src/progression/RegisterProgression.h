// Registers the progression screens' and previews' component types by their class names.
#pragma once

#include "platform/core/Registry.h"

void RegisterProgressionComponents(platform::ComponentRegistry& registry);
