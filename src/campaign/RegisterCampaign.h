// Registers the campaign battle's component types by their class names.
#pragma once

#include "platform/core/Registry.h"

/// Safe to call again: a later registration replaces the earlier.
void RegisterCampaignComponents(platform::ComponentRegistry& registry);
