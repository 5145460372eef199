// Registers the component types of the daily features (missions, roulette, idle reward, reward path,
// new-player reward) by their class names.
#pragma once

#include "platform/core/Registry.h"

void RegisterFeaturesComponents(platform::ComponentRegistry& registry);
