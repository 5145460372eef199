// The three game data files fuzzed through the whole start-up load: the fuzzed file among good others.
#pragma once

#include "catalogue/ArmyConfig.h"
#include "catalogue/BattleConfig.h"
#include "catalogue/Catalogue.h"
#include "fuzz/FuzzSupport.h"

namespace fuzzsupport {

enum class CatalogueFile { Troop, Formations, Battles };

inline constexpr const char* GOOD_TROOP =
    R"({"id": 100, "name": "Orc", "levelConfig": [{"level": 1, "hp": 100, "atk": 10, "atk_spd": 1.0,
        "atk_range": 1.8, "move_spd": 3.4}]})";
inline constexpr const char* GOOD_FORMS = R"({"Forms": [{"ID": 0, "name": "Wall", "leve": [{"cost": 1}]}]})";
inline constexpr const char* GOOD_BATTLES =
    R"({"Battles": [{"id": 1, "rewards": [{"itemId": 0, "numOfItems": 5}],
        "spawners": [{"char_id": 100, "char_level": 2, "spawn_time": 3}], "BossId": 1, "BossLevel": 2}]})";

/// Loads the catalogues with the input as one file; a load that succeeds must give data the game can
/// play (every spawner's troop and level found, positive hit points and attack speed).
inline void LoadWith(CatalogueFile which, std::string_view input) {
    Scratch();
    WriteResource("GameData/ArmyConfig/armyConfig", R"({"Troops": [{"filePath": "GameData/T/t"}]})");
    WriteResource("GameData/T/t", which == CatalogueFile::Troop ? input : GOOD_TROOP);
    WriteResource("GameData/FormConfig/FormConfig", which == CatalogueFile::Formations ? input : GOOD_FORMS);
    WriteResource("GameData/BattleConfig/BattleConfig",
                  which == CatalogueFile::Battles ? input : GOOD_BATTLES);
    std::string problem;
    if (!catalogue::LoadAll(&problem)) {
        if (problem.empty()) __builtin_trap();  // a refusal always says why
        return;
    }
    const armyConfig::ArmyConfig& army = armyConfig::ArmyConfig::Instance();
    for (const battleConfig::BattleConfig& battle :
         battleConfig::BattleConfigMng::Instance().GetListBattle()) {
        if (battle.mListSpawner.empty()) __builtin_trap();
        for (const battleConfig::CharSpawnerAttribute& spawner : battle.mListSpawner) {
            const armyConfig::TroopConfig* troop = army.GetTroopConfigById(spawner.CHAR_ID);
            const armyConfig::TroopAttribute* level =
                troop ? troop->GetConfigBylevel(spawner.CHAR_LEVEL) : nullptr;
            if (!level || level->mHp <= 0 || !(level->mAtkSpd > 0.0f)) __builtin_trap();
            if (!(spawner.mSpeedSpawn > 0.0f)) __builtin_trap();
        }
    }
}

}  // namespace fuzzsupport
