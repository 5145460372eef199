// Game data that loads but could not be played: each fault is one error naming the file, the field and
// the value, and the catalogues stay empty.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "catalogue/ArmyConfig.h"
#include "catalogue/BattleConfig.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueFixture.h"
#include "support/LogGuard.h"

namespace {

using cataloguetest::LEVEL1;
using cataloguetest::TroopFile;

// Builds troop and battle files out of text snippets, spoils one of them at a time and runs the
// complete load over the result. Cases pairs each spoiled file with a good partner and the exact
// line expected, and WriteData adds the troop list and the formations, so that only the spoiled
// part can stop LoadAll. The lines are compared whole, so a changed limit or wording in the checks
// has to be changed in the table as well.
constexpr const char* TROOP = "GameData/T/orc";
constexpr const char* CHECKED_BATTLES = "GameData/BattleConfig/BattleConfig";

/// One spawner line of a battle.
std::string Spawner(const std::string& fields) {
    return "{" + fields + "}";
}
// Level 3 is not written in the usual troop file, which has level 1 only. It exists because
// loading generates levels 2 to 30 from level 1.
const std::string GOOD_SPAWNER = Spawner(R"("char_id": 100, "char_level": 3, "spawn_time": 2.5)");

// The extra text lands behind the closed spawner list and inside the battle's braces, so it must
// start with a comma, as in , "BossId": 3. Several spawners are passed as one string already
// joined with commas, and an empty string gives an empty list.
std::string Battle(int id, const std::string& spawners, const std::string& extra = "") {
    return R"({"id": )" + std::to_string(id) +
           R"(, "rewards": [{"itemId": 0, "numOfItems": 50}], "spawners": [)" + spawners + "]" + extra + "}";
}
std::string BattleFile(const std::string& battles) {
    return R"({"Battles": [)" + battles + "]}";
}
// The ids run 1, 2 because battles must be numbered in file order. GOOD_SPAWNER has to stay
// defined above this line, since objects at namespace scope are initialised in the order they
// appear in the file.
const std::string GOOD_BATTLES = BattleFile(Battle(1, GOOD_SPAWNER) + "," + Battle(2, GOOD_SPAWNER));

std::string Level(const std::string& fields) {
    return "{" + fields + "}";
}

// Holds two complete file texts, of which one carries the fault, and the line LoadAll must report
// for it.
struct CheckCase {
    const char* what;
    std::string troopFile;
    std::string battleFile;
    std::string error;  ///< the whole logged line
};

// Positions in the expected lines count from 0: a bad entry added after LEVEL1 is
// "levelConfig"[1], while one used in place of LEVEL1 is "levelConfig"[0]. A key that is left out
// can show up as its default, as in the boss without a level, which is reported as -1.
std::vector<CheckCase> Cases() {
    const std::string orc = TROOP;
    const std::string battles = CHECKED_BATTLES;
    // The troop id is fixed at 100, the troop GOOD_SPAWNER asks for, so a good troop file and
    // GOOD_BATTLES fit together.
    auto troop = [](const std::string& level1, const std::string& extra = "") {
        return TroopFile(100, "Orc", level1, extra);
    };
    // Gaps matter only above level 30, as the levels below are generated: with 31 and 33 given,
    // the missing 32 stops the load. The two entries for level 7 also lack an attack speed, and
    // one lacks hit points, yet the line expected for them is about the repeated level.
    return {
        {"level 0", troop(LEVEL1, "," + Level(R"("level": 0, "hp": 5, "atk_spd": 1)")), GOOD_BATTLES,
         orc + R"(: "level" of "levelConfig"[1] is 0, outside 1 to 100)"},
        {"level far too high", troop(LEVEL1, "," + Level(R"("level": 1000000000, "hp": 5, "atk_spd": 1)")),
         GOOD_BATTLES, orc + R"(: "level" of "levelConfig"[1] is 1000000000, outside 1 to 100)"},
        {"repeated level",
         troop(LEVEL1, "," + Level(R"("level": 7, "hp": 5)") + "," + Level(R"("level": 7)")), GOOD_BATTLES,
         orc + R"(: "levelConfig" has level 7 twice, at "levelConfig"[1] and "levelConfig"[2])"},
        {"gap above the generated levels",
         troop(LEVEL1, "," + Level(R"("level": 31, "hp": 5, "atk_spd": 1)") + "," +
                           Level(R"("level": 33, "hp": 5, "atk_spd": 1)")),
         GOOD_BATTLES,
         orc +
             R"(: "levelConfig" has level 33 but no level 32: levels above 30 must follow on without a gap)"},
        {"no hit points", troop(Level(R"("level": 1, "atk_spd": 1.0)")), GOOD_BATTLES,
         orc + R"(: "hp" of "levelConfig"[0] is missing)"},
        {"no attack speed", troop(Level(R"("level": 1, "hp": 100)")), GOOD_BATTLES,
         orc + R"(: "atk_spd" of "levelConfig"[0] is missing)"},
        {"zero hit points", troop(Level(R"("level": 1, "hp": 0, "atk_spd": 1.0)")), GOOD_BATTLES,
         orc + R"(: "hp" of "levelConfig"[0] is 0, outside 1 to 10000000)"},
        {"zero attack speed", troop(Level(R"("level": 1, "hp": 100, "atk_spd": 0)")), GOOD_BATTLES,
         orc + R"(: "atk_spd" of "levelConfig"[0] is 0, outside 0.05 to 10)"},
        {"negative attack speed", troop(Level(R"("level": 1, "hp": 100, "atk_spd": -1.5)")), GOOD_BATTLES,
         orc + R"(: "atk_spd" of "levelConfig"[0] is -1.5, outside 0.05 to 10)"},
        {"negative range", troop(Level(R"("level": 1, "hp": 100, "atk_spd": 1, "atk_range": -2)")),
         GOOD_BATTLES, orc + R"(: "atk_range" of "levelConfig"[0] is -2, outside 0 to 100)"},
        {"negative speed", troop(Level(R"("level": 1, "hp": 100, "atk_spd": 1, "move_spd": -0.5)")),
         GOOD_BATTLES, orc + R"(: "move_spd" of "levelConfig"[0] is -0.5, outside 0 to 50)"},
        {"endless number", troop(Level(R"("level": 1, "hp": 100, "atk_spd": 1e300)")), GOOD_BATTLES,
         orc + R"(: "atk_spd" of "levelConfig"[0] is out of range)"},
        {"bad level 31", troop(LEVEL1, "," + Level(R"("level": 31, "hp": -4, "atk_spd": 1)")), GOOD_BATTLES,
         orc + R"(: "hp" of "levelConfig"[1] is -4, outside 1 to 10000000)"},
        {"no battles", troop(LEVEL1), BattleFile(""),
         battles + R"(: "Battles" is empty: the campaign needs at least one battle)"},
        {"battle without spawners", troop(LEVEL1), BattleFile(Battle(1, GOOD_SPAWNER) + "," + Battle(2, "")),
         battles + R"(: "spawners" of "Battles"[1] has 0 portals, outside 1 to 12)"},
        {"battle without a spawner list", troop(LEVEL1), BattleFile(R"({"id": 1})"),
         battles + R"(: "spawners" of "Battles"[0] has 0 portals, outside 1 to 12)"},
        {"too many spawners", troop(LEVEL1),
         BattleFile(Battle(1,
                           [] {
                               std::string list = GOOD_SPAWNER;
                               // One spawner is there already and twelve are added, which makes
                               // 13, just one over the limit of 12.
                               for (int i = 0; i < 12; ++i) list += "," + GOOD_SPAWNER;
                               return list;
                           }())),
         battles + R"(: "spawners" of "Battles"[0] has 13 portals, outside 1 to 12)"},
        {"unknown troop", troop(LEVEL1), BattleFile(Battle(1, Spawner(R"("char_id": 999, "char_level": 1)"))),
         battles +
             R"(: "char_id" of "spawners"[0] of "Battles"[0] is 999, a troop the troop catalogue lacks)"},
        {"unknown level", troop(LEVEL1),
         BattleFile(Battle(1, Spawner(R"("char_id": 100, "char_level": 31)"))),
         battles +
             R"(: "char_level" of "spawners"[0] of "Battles"[0] is 31, a level troop 100 does not have)"},
        {"spawn time of 0", troop(LEVEL1),
         BattleFile(Battle(1, GOOD_SPAWNER + "," + Spawner(R"("char_id": 100, "spawn_time": 0)"))),
         battles + R"(: "spawn_time" of "spawners"[1] of "Battles"[0] is 0, outside 0.1 to 3600)"},
        {"unknown boss", troop(LEVEL1),
         BattleFile(Battle(1, GOOD_SPAWNER, R"(, "BossId": 12, "BossLevel": 1)")),
         battles + R"(: "BossId" of "Battles"[0] is 12, outside 0 to 11)"},
        {"boss without a level", troop(LEVEL1), BattleFile(Battle(1, GOOD_SPAWNER, R"(, "BossId": 3)")),
         battles + R"(: "BossLevel" of "Battles"[0] is -1, outside 1 to 100)"},
        {"battles out of order", troop(LEVEL1),
         BattleFile(Battle(1, GOOD_SPAWNER) + "," + Battle(3, GOOD_SPAWNER)),
         battles +
             R"(: "id" of "Battles"[1] is 3 where 2 is due: battles are numbered 1, 2, 3, … in file order)"},
        {"negative reward", troop(LEVEL1),
         BattleFile(R"({"id": 1, "rewards": [{"itemId": 2, "numOfItems": -5}], "spawners": [)" +
                    GOOD_SPAWNER + "]}"),
         battles + R"(: "numOfItems" of the reward of item 2 of "Battles"[0] is -5, outside 0 to 10000000)"},
    };
}

class GameDataCheckTest : public cataloguetest::CatalogueTest {
  protected:
    // Writes all four files the load reads here. The path in the troop list must stay equal to
    // TROOP, or the troop file under test would not be the one that is loaded.
    void WriteData(const std::string& troopFile, const std::string& battleFile) const {
        Write("GameData/ArmyConfig/armyConfig", R"({"Troops": [{"filePath": "GameData/T/orc"}]})");
        Write(TROOP, troopFile);
        Write("GameData/FormConfig/FormConfig", R"({"Forms": [{"ID": 0, "leve": [{"cost": 1}]}]})");
        Write(CHECKED_BATTLES, battleFile);
    }
};

TEST_F(GameDataCheckTest, PlayableDataLoads) {
    // Level 31 follows directly on the last generated level, 30, so there is no gap. The lookup at
    // the end of the test shows that this authored level is kept.
    WriteData(TroopFile(100, "Orc", LEVEL1, "," + Level(R"("level": 31, "hp": 5000, "atk_spd": 1.1)")),
              GOOD_BATTLES);
    std::string problem;
    ASSERT_TRUE(catalogue::LoadAll(&problem)) << problem;
    EXPECT_EQ(battleConfig::BattleConfigMng::Instance().GetListBattle().size(), 2u);
    EXPECT_NE(armyConfig::ArmyConfig::Instance().nArmyConfig[0].GetConfigBylevel(31), nullptr);
}

TEST_F(GameDataCheckTest, EachFaultIsOneLineNamingFileFieldAndValue) {
    // The cases share one temporary folder, which works because WriteData overwrites the same four
    // files in each round. The trace adds the name of the case to a failure.
    for (const CheckCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        WriteData(c.troopFile, c.battleFile);
        // Created anew in each round, so the count of one applies to this case alone.
        testsupport::ExpectLogErrors errors;
        std::string problem;
        EXPECT_FALSE(catalogue::LoadAll(&problem));
        EXPECT_EQ(errors.Count(), 1);
        EXPECT_EQ(problem, c.error);
        // This holds for the battle faults too, where the troop file itself is good: one bad file
        // leaves both catalogues empty.
        EXPECT_TRUE(armyConfig::ArmyConfig::Instance().nArmyConfig.empty());
        EXPECT_TRUE(battleConfig::BattleConfigMng::Instance().GetListBattle().empty());
    }
}

TEST_F(GameDataCheckTest, TheProblemIsKnownEvenWithTheLogSilenced) {
    WriteData(TroopFile(100, "Orc", Level(R"("level": 1, "hp": 0, "atk_spd": 1.0)")), GOOD_BATTLES);
    // The level is process-wide, so it is saved here and set back right after the load, before the
    // expectations run. With the log off, the problem string is the only place the fault can be
    // read from.
    const platform::log::Level level = platform::log::GetLevel();
    platform::log::SetLevel(platform::log::Level::Off);
    std::string problem;
    const bool loaded = catalogue::LoadAll(&problem);
    platform::log::SetLevel(level);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(problem, std::string(TROOP) + R"(: "hp" of "levelConfig"[0] is 0, outside 1 to 10000000)");
}

}  // namespace
