// Loads the three game data catalogues (troops, formations, battles) in the order the start-up needs.
#pragma once

#include <string>
#include <string_view>

namespace catalogue {

constexpr std::string_view ARMY_CONFIG_FILE = "GameData/ArmyConfig/armyConfig";
constexpr std::string_view FORM_CONFIG_FILE = "GameData/FormConfig/FormConfig";
constexpr std::string_view BATTLE_CONFIG_FILE = "GameData/BattleConfig/BattleConfig";

/// Empties the troop, formation and battle catalogues and loads them again from the resources: troops,
/// then formations, then battles, then checks the battles against the troops. A failure has logged one
/// error naming the file, the field and the value, and puts that line in *problem (also when the log
/// is silenced); the catalogues are then left empty rather than half loaded, and false is returned.
bool LoadAll(std::string* problem = nullptr);

}  // namespace catalogue
