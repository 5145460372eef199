// The colours the run charts give the two sides, the same on every chart.
#pragma once

#include "platform/render/Painter.h"

namespace app {

constexpr platform::render::Rgba ARMY_COLOUR = platform::render::Rgba::Hex(0x2F6FD6);
constexpr platform::render::Rgba ENEMY_COLOUR = platform::render::Rgba::Hex(0xA4542B);

}  // namespace app
