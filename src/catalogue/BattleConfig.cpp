// The battle catalogue: loading the battle file and finding battles by number.
#include "catalogue/BattleConfig.h"

#include <nlohmann/json.hpp>

#include "catalogue/JsonFields.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"

namespace battleConfig {
namespace {

using catalogue::ElementName;
using catalogue::FieldReader;
using catalogue::Json;

// An empty where means the battle was parsed on its own, so the element stands alone. Otherwise
// the names chain outward: "spawners"[0] inside "Battles"[3] becomes "spawners"[0] of
// "Battles"[3].
std::string Within(const std::string& element, const std::string& where) {
    return where.empty() ? element : element + " of " + where;
}

/// "BossId" and "BossLevel" only count when they are numbers; anything else leaves −1 (no boss).
void ReadOptionalNumber(const Json& battle, const char* key, int& out) {
    // Reads past the FieldReader, so a wrong type cannot fail the battle. A fraction is cut toward
    // zero: 2.7 gives 2, while the text "5" leaves out as it was.
    if (const auto value = catalogue::LenientInt(battle, key)) out = *value;
}

// Returns the first problem, or "" when the whole list was read. Entries before a bad one are
// already in reward by then, so callers fill a battle they can throw away.
std::string ReadRewards(const Json& list, const std::string& where, RewardConfig& reward) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        FieldReader reader(list[i], Within(ElementName("rewards", i), where));
        int itemId = 0;
        int numOfItems = 0;
        reader.Int("itemId", itemId);
        reader.Int("numOfItems", numOfItems);
        if (!reader.Ok()) return reader.Problem();
        // Assignment, not addition: when two entries share an itemId, the later amount replaces
        // the earlier one. An entry without itemId lands under item 0.
        reward.mRewards[itemId] = numOfItems;
    }
    return {};
}

/// A key missing from a spawner keeps the record's default (troop 0, level 1, one spawn every 3 s).
std::string ReadSpawners(const Json& list, const std::string& where, std::vector<CharSpawnerAttribute>& out) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        FieldReader reader(list[i], Within(ElementName("spawners", i), where));
        // Built anew for each element, so a key missing here falls back to the default and not to
        // the previous portal's value.
        CharSpawnerAttribute spawner;
        reader.Int("char_id", spawner.CHAR_ID);
        reader.Int("char_level", spawner.CHAR_LEVEL);
        reader.Float("spawn_time", spawner.mSpeedSpawn);
        if (!reader.Ok()) return reader.Problem();
        out.push_back(spawner);
    }
    return {};
}

// Strict keys come first and stop at the first problem; the forgiving boss keys come last. On
// failure battle may be partly filled, so both callers pass a scratch object and keep it only when
// "" comes back.
std::string ReadBattle(const Json& object, const std::string& where, BattleConfig& battle) {
    FieldReader reader(object, where);
    reader.RequiredInt("id", battle.mId);
    const Json* rewards = reader.Array("rewards", false);
    const Json* spawners = reader.Array("spawners", false);
    // Array gives nullptr both for an absent key and for a wrong type. Once this check has passed,
    // a null pointer can only mean the key is absent, which is allowed.
    if (!reader.Ok()) return reader.Problem();
    if (rewards) {
        if (std::string problem = ReadRewards(*rewards, where, battle.mReward); !problem.empty())
            return problem;
    }
    if (spawners) {
        if (std::string problem = ReadSpawners(*spawners, where, battle.mListSpawner); !problem.empty()) {
            return problem;
        }
    }
    // A boss id without a level passes here with the level still at −1; CheckBattle turns it down
    // later, because a boss needs a level of at least 1.
    ReadOptionalNumber(object, "BossId", battle.mBossId);
    ReadOptionalNumber(object, "BossLevel", battle.mBossLevel);
    return {};
}

// The returned problem does not name the file; the caller puts the path in front. Battles read
// before a fault stay in out, so out must be a list the caller can drop.
std::string ReadBattleFile(std::string_view filePath, std::vector<BattleConfig>& out) {
    const auto text = platform::Resources::LoadText(filePath);
    if (!text) return "resource not found";
    std::string problem;
    const auto file = catalogue::ParseText(*text, problem);
    if (!file) return problem;
    // The reader and the battles pointer both refer into file, which therefore has to outlive the
    // loop below.
    FieldReader reader(*file, "");
    const Json* battles = reader.Array("Battles", true);
    // Also guards the dereference below: for a required key, Array returns nullptr only after
    // recording a problem.
    if (!reader.Ok()) return reader.Problem();
    for (std::size_t i = 0; i < battles->size(); ++i) {
        BattleConfig battle;
        if (problem = ReadBattle((*battles)[i], ElementName("Battles", i), battle); !problem.empty()) {
            return problem;
        }
        out.push_back(std::move(battle));
    }
    return {};
}

}  // namespace

CharSpawnerAttribute::CharSpawnerAttribute(int charId, int charLevel, float speedSpawn)
    : CHAR_ID(charId), CHAR_LEVEL(charLevel), mSpeedSpawn(speedSpawn) {}

bool BattleConfig::InitBattleConfig(std::string_view battleText) {
    std::string problem;
    if (const auto object = catalogue::ParseText(battleText, problem)) {
        // Works on a copy, so a failure halfway leaves this battle unchanged, and keys absent from
        // the text keep their current values.
        BattleConfig filled = *this;
        problem = ReadBattle(*object, "", filled);
        if (problem.empty()) {
            *this = std::move(filled);
            return true;
        }
    }
    // Both failures end here: ParseText set problem when it returned none, and ReadBattle returned
    // it otherwise.
    platform::log::Error("battle: " + problem);
    return false;
}

BattleConfigMng& BattleConfigMng::Instance() {
    static BattleConfigMng instance;
    return instance;
}

bool BattleConfigMng::InitBattleConfig(std::string_view filePath) {
    if (mInitDone) return true;
    // Collected apart from the catalogue, so a fault in a late battle does not leave the earlier
    // ones listed.
    std::vector<BattleConfig> loaded;
    if (std::string problem = ReadBattleFile(filePath, loaded); !problem.empty()) {
        platform::log::Error(std::string(filePath) + ": " + problem);
        return false;
    }
    // Set only after a complete read; a failed load leaves it false, which is what permits another
    // try.
    mInitDone = true;
    mListBattleConfig.insert(mListBattleConfig.end(), std::make_move_iterator(loaded.begin()),
                             std::make_move_iterator(loaded.end()));
    return true;
}

// Linear search in file order, so the first of two equal numbers wins. The pointer goes into the
// vector: do not keep it across Clear or a new load.
BattleConfig* BattleConfigMng::GetBattleById(int id) {
    for (BattleConfig& battle : mListBattleConfig) {
        if (battle.mId == id) return &battle;
    }
    return nullptr;
}

const BattleConfig* BattleConfigMng::GetBattleById(int id) const {
    for (const BattleConfig& battle : mListBattleConfig) {
        if (battle.mId == id) return &battle;
    }
    return nullptr;
}

void BattleConfigMng::Clear() {
    // Ends the life of every battle, so pointers from GetBattleById dangle afterwards. The flag
    // has to be reset as well, or the next InitBattleConfig would return true with an empty list.
    mListBattleConfig.clear();
    mInitDone = false;
}

}  // namespace battleConfig
