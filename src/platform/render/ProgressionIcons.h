// Icons of the progression screens drawn by code: the padlock of locked entries.
#pragma once

#include "platform/render/Icons.h"

namespace platform::render {

constexpr const char* LOCK_ICON = "UI/Progression/lock";

void RegisterProgressionIcons(IconLibrary& library);

}  // namespace platform::render
