// Checks of the loaded game data that span catalogues: the battles against the troops they spawn.
#pragma once

#include <string>

namespace armyConfig {
class ArmyConfig;
}
namespace battleConfig {
class BattleConfigMng;
}

namespace catalogue {

/// Boss ids the game has a boss for (0 to 11).
constexpr int BOSS_COUNT = 12;
/// Enemy portals one battle may have; the field has room for six, more would crowd it to a standstill.
constexpr int MAX_SPAWNERS_PER_BATTLE = 12;
/// Shortest time between two spawns of one portal, in seconds (six frames at 60 Hz).
constexpr float MIN_SPAWN_SECONDS = 0.1f;
/// Highest boss level: a boss grows level by level, so a huge level would take for ever to set up.
constexpr int MAX_BOSS_LEVEL = 100;

/// The first fault of the battle catalogue ("\"spawn_time\" of \"spawners\"[0] of \"Battles\"[3] is 0,
/// outside 0.1 to 3600"), or "" when every battle can be fought and won. Battles are numbered 1, 2, 3, …
/// in file order; each has one to MAX_SPAWNERS_PER_BATTLE portals of troops and levels the troop
/// catalogue knows, spawning at least every MIN_SPAWN_SECONDS; a boss is a known one at a level from 1.
std::string CheckBattles(const battleConfig::BattleConfigMng& battles, const armyConfig::ArmyConfig& troops);

}  // namespace catalogue
