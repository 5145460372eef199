// The battle's state hash: the clock, the random source, and the place, hit points, action and timers of
// every unit, portal, tower, boss and commander. A replay checks itself against it frame by frame.
#pragma once

#include <cstdint>

namespace platform {
class World;
}

/// Objects in creation order; inactive ones too, so a unit kept for reuse counts.
std::uint64_t HashBattleState(platform::World& world);
