// A rough measure of fighting strength for the infinite mode's players and reports: a unit's power, a
// troop group's, a side's on the field, and what a roll is worth on average.
#pragma once

#include "infinite/InfiniteRules.h"

namespace armyConfig {
struct TroopAttribute;
}
namespace platform {
class World;
}

namespace infinitePower {

/// √(hit points × attack × attacks per second): a side's power is the sum over its units, so that two
/// sides compare as the square law of massed fights compares them (count² × each unit's worth).
float UnitPower(int hp, int attack, float attackSpeed);
float UnitPower(const armyConfig::TroopAttribute& stats);
/// A group of one troop type and level; 0 for a troop the catalogue does not know.
float GroupPower(const infiniteRules::TroopGroup& group);
/// The living units of one side (`CELL` or `VIRUS`) as they stand, formation bonuses included.
float SidePower(const platform::World& world, int side);
/// What a roll at `level` brings on average, over every count, troop and troop level it can draw.
float ExpectedRollPower(int level);

}  // namespace infinitePower
