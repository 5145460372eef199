// Registers every UI component type by its class name, so that scene and template documents can name it.
#pragma once

#include "platform/core/Registry.h"

namespace platform::ui {

/// Safe to call more than once: a later registration replaces the earlier one.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace platform::ui
