// Checks of the loaded game data that span catalogues.
#include "catalogue/GameDataCheck.h"

#include <nlohmann/json.hpp>

#include "catalogue/ArmyConfig.h"
#include "catalogue/BattleConfig.h"
#include "catalogue/JsonFields.h"

namespace catalogue {
namespace {

constexpr double MAX_SPAWN_SECONDS = 3600.0;
constexpr double MAX_REWARD = 1e7;

// Unlike the loader's helper, this one needs a non-empty where; the callers here pass at least the
// battle's name.
std::string Within(const std::string& element, const std::string& where) {
    return element + " of " + where;
}

/// The first fault of one spawner; `where` names it in the file.
std::string CheckSpawner(const battleConfig::CharSpawnerAttribute& spawner, const std::string& where,
                         const armyConfig::ArmyConfig& troops) {
    // The reader is used only to word the fault, not to read. It needs an object, or its
    // constructor would record a problem, and it keeps a reference, so none must be a named local
    // that outlives it.
    const Json none = Json::object();
    FieldReader reader(none, where);
    const armyConfig::TroopConfig* troop = troops.GetTroopConfigById(spawner.CHAR_ID);
    if (!troop) {
        reader.Fail("char_id",
                    "is " + std::to_string(spawner.CHAR_ID) + ", a troop the troop catalogue lacks");
        return reader.Problem();
    }
    // Levels belong to a troop, so this can only follow the successful troop lookup above.
    if (!troop->GetConfigBylevel(spawner.CHAR_LEVEL)) {
        reader.Fail("char_level", "is " + std::to_string(spawner.CHAR_LEVEL) + ", a level troop " +
                                      std::to_string(spawner.CHAR_ID) + " does not have");
        return reader.Problem();
    }
    // The lower limit is a float and so is the spawn time, so 0.1 in the file equals the limit
    // exactly and passes.
    reader.InRange("spawn_time", spawner.mSpeedSpawn, MIN_SPAWN_SECONDS, MAX_SPAWN_SECONDS);
    return reader.Problem();
}

// Checks the battle's own values first, then rewards, then portals, and returns the first fault or
// "". The reader keeps only its first failure, so the order of the checks decides which one is
// reported.
std::string CheckBattle(const battleConfig::BattleConfig& battle, std::size_t index,
                        const armyConfig::ArmyConfig& troops) {
    const std::string where = ElementName("Battles", index);
    const Json none = Json::object();
    FieldReader reader(none, where);
    // The campaign goes from one battle to the next by number, so a gap would end it early.
    if (battle.mId != static_cast<int>(index + 1)) {
        reader.Fail("id", "is " + std::to_string(battle.mId) + " where " + std::to_string(index + 1) +
                              " is due: battles are numbered 1, 2, 3, … in file order");
    }
    const auto spawners = static_cast<double>(battle.mListSpawner.size());
    if (reader.Ok() && (spawners < 1 || spawners > MAX_SPAWNERS_PER_BATTLE)) {
        reader.Fail("spawners", "has " + std::to_string(battle.mListSpawner.size()) +
                                    " portals, outside 1 to " + std::to_string(MAX_SPAWNERS_PER_BATTLE));
    }
    // With −1 the level is not looked at. Any other negative id, such as −2, counts as a boss and
    // fails the range.
    if (battle.mBossId != -1) {
        reader.InRange("BossId", battle.mBossId, 0, BOSS_COUNT - 1);
        reader.InRange("BossLevel", battle.mBossLevel, 1, MAX_BOSS_LEVEL);
    }
    if (!reader.Ok()) return reader.Problem();
    // The map runs in ascending item id, not file order, and no longer knows the array index, so
    // the fault names the item: "numOfItems" of the reward of item 5 of "Battles"[3] is -1,
    // outside 0 to 10000000.
    for (const auto& [item, quantity] : battle.mReward.mRewards) {
        FieldReader reward(none, Within("the reward of item " + std::to_string(item), where));
        reward.InRange("numOfItems", quantity, 0, MAX_REWARD);
        if (!reward.Ok()) return reward.Problem();
    }
    for (std::size_t i = 0; i < battle.mListSpawner.size(); ++i) {
        const std::string spawnerWhere = Within(ElementName("spawners", i), where);
        if (std::string problem = CheckSpawner(battle.mListSpawner[i], spawnerWhere, troops);
            !problem.empty()) {
            return problem;
        }
    }
    return {};
}

}  // namespace

// Needs both catalogues loaded already, as each portal is looked up among the troops. Stops at the
// first faulty battle.
std::string CheckBattles(const battleConfig::BattleConfigMng& battles, const armyConfig::ArmyConfig& troops) {
    const auto& list = battles.GetListBattle();
    if (list.empty()) return "\"Battles\" is empty: the campaign needs at least one battle";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (std::string problem = CheckBattle(list[i], i, troops); !problem.empty()) return problem;
    }
    return {};
}

}  // namespace catalogue
