// Where a side's line reaches on the field: the living unit of the side nearest the other side's end.
#pragma once

#include <optional>

#include "platform/core/Math.h"

namespace platform {
class World;
}

/// The position of the side's living unit furthest forward (the player's side, `CELL`, marches toward
/// growing z; the enemy's toward falling z); none while the side has no living unit.
std::optional<platform::Vector3> FrontOfSide(const platform::World& world, int side);
