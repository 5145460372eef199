// Bad game data: one error line naming the file and the fault, a false return, and the catalogue as it was.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "catalogue/ArmyConfig.h"
#include "catalogue/BattleConfig.h"
#include "catalogue/CatalogueFixture.h"
#include "support/LogGuard.h"

namespace {

using armyConfig::ArmyConfig;
using battleConfig::BattleConfigMng;
using cataloguetest::LEVEL1;
using cataloguetest::TroopFile;

// Runs a table of faulty game data through the three catalogue loaders and checks that each fault
// gives a false return, one error line and unchanged catalogues. For each row the folder and
// singletons are emptied, a small good baseline is loaded, the row's files are written and the
// matching loader is run. The baseline has its own paths, so a row's files do not replace it. A
// second test does the same for single records that are filled directly from text.
enum class Catalogue { Troops, Forms, Battles };

constexpr const char* BAD_INDEX = "GameData/ArmyConfig/armyConfig";
constexpr const char* BAD_FORMS = "GameData/FormConfig/FormConfig";
constexpr const char* BAD_BATTLES = "GameData/BattleConfig/BattleConfig";
// The good file comes first, so the loader meets the fault only after one troop has been read.
// That troop must not be left in the catalogue.
const std::string GOOD_INDEX =
    R"({"Troops": [{"filePath": "GameData/T/good"}, {"filePath": "GameData/T/bad"}]})";

struct BadInputCase {
    const char* what;
    Catalogue catalogue;
    // Pairs of resource path and text, written after the baseline. An empty list leaves the file
    // absent, which is the fault itself in the missing-file rows.
    std::vector<std::pair<std::string, std::string>> files;
    const char* error;  ///< the whole logged line
};

const BadInputCase CASES[] = {
    {"missing index", Catalogue::Troops, {}, "GameData/ArmyConfig/armyConfig: resource not found"},
    {"index is not JSON",
     Catalogue::Troops,
     {{BAD_INDEX, "{\"Troops\": ["}},
     "GameData/ArmyConfig/armyConfig: malformed JSON at line 1, column 13"},
    {"index without a list",
     Catalogue::Troops,
     {{BAD_INDEX, R"({"Troops": 3})"}},
     "GameData/ArmyConfig/armyConfig: \"Troops\" is not an array"},
    {"index entry without a path",
     Catalogue::Troops,
     {{BAD_INDEX, R"({"Troops": [{"filePath": "GameData/T/good"}, {"file": "x"}]})"}},
     "GameData/ArmyConfig/armyConfig: \"filePath\" of \"Troops\"[1] is missing"},
    {"missing troop file",
     Catalogue::Troops,
     {{BAD_INDEX, GOOD_INDEX}},
     "GameData/T/bad: resource not found"},
    {"troop file is not JSON",
     Catalogue::Troops,
     {{BAD_INDEX, GOOD_INDEX}, {"GameData/T/bad", "{\"id\": 1,\n \"levelConfig\": [}"}},
     "GameData/T/bad: malformed JSON at line 2, column 18"},
    {"troop file is not an object",
     Catalogue::Troops,
     {{BAD_INDEX, GOOD_INDEX}, {"GameData/T/bad", "[1, 2]"}},
     "GameData/T/bad: the file is not a JSON object"},
    {"no level 1",
     Catalogue::Troops,
     {{BAD_INDEX, GOOD_INDEX}, {"GameData/T/bad", R"({"id": 4, "levelConfig": [{"level": 2, "hp": 10}]})"}},
     "GameData/T/bad: \"levelConfig\" has no level 1"},
    {"no level list",
     Catalogue::Troops,
     {{BAD_INDEX, GOOD_INDEX}, {"GameData/T/bad", R"({"id": 4})"}},
     "GameData/T/bad: \"levelConfig\" is missing"},
    {"stat of the wrong type",
     Catalogue::Troops,
     {{BAD_INDEX, GOOD_INDEX},
      {"GameData/T/bad", R"({"id": 4, "levelConfig": [{"level": 1, "hp": "lots"}]})"}},
     "GameData/T/bad: \"hp\" of \"levelConfig\"[0] is not an integer"},
    {"id of the wrong type",
     Catalogue::Troops,
     {{BAD_INDEX, GOOD_INDEX}, {"GameData/T/bad", R"({"id": "4", "levelConfig": [{"level": 1}]})"}},
     "GameData/T/bad: \"id\" is not an integer"},
    {"name of the wrong type",
     Catalogue::Troops,
     {{BAD_INDEX, GOOD_INDEX}, {"GameData/T/bad", R"({"id": 4, "name": 4, "levelConfig": [{"level": 1}]})"}},
     "GameData/T/bad: \"name\" is not a string"},
    {"missing formation file", Catalogue::Forms, {}, "GameData/FormConfig/FormConfig: resource not found"},
    {"formation file is not JSON",
     Catalogue::Forms,
     {{BAD_FORMS, "{\"Forms\": [{]}"}},
     "GameData/FormConfig/FormConfig: malformed JSON at line 1, column 13"},
    {"formation levels not a list",
     Catalogue::Forms,
     {{BAD_FORMS, R"({"Forms": [{"ID": 0, "leve": {}}]})"}},
     "GameData/FormConfig/FormConfig: \"leve\" of \"Forms\"[0] is not an array"},
    {"formation bonus of the wrong type",
     Catalogue::Forms,
     {{BAD_FORMS, R"({"Forms": [{"ID": 0, "leve": [{"cost": 1}, {"atk_range": "far"}]}]})"}},
     "GameData/FormConfig/FormConfig: \"atk_range\" of \"leve\"[1] of \"Forms\"[0] is not a number"},
    {"missing battle file", Catalogue::Battles, {}, "GameData/BattleConfig/BattleConfig: resource not found"},
    {"battle file is not JSON",
     Catalogue::Battles,
     {{BAD_BATTLES, "{\"Battles\": [{\"id\": 1,}]}"}},
     "GameData/BattleConfig/BattleConfig: malformed JSON at line 1, column 23"},
    {"battle list missing",
     Catalogue::Battles,
     {{BAD_BATTLES, R"({"battles": []})"}},
     "GameData/BattleConfig/BattleConfig: \"Battles\" is missing"},
    {"spawner troop of the wrong type",
     Catalogue::Battles,
     {{BAD_BATTLES, R"({"Battles": [{"id": 1, "spawners": [{"char_id": "orc"}]}]})"}},
     "GameData/BattleConfig/BattleConfig: \"char_id\" of \"spawners\"[0] of \"Battles\"[0] is not an "
     "integer"},
    {"battle without an id",
     Catalogue::Battles,
     {{BAD_BATTLES, R"({"Battles": [{"id": 1}, {"spawners": []}]})"}},
     "GameData/BattleConfig/BattleConfig: \"id\" of \"Battles\"[1] is missing"},
};

class BadInputTest : public cataloguetest::CatalogueTest {
  protected:
    /// A small good catalogue of each kind, so that a failed load can be seen to leave it alone.
    void LoadBaseline() {
        Write("GameData/Base/t", TroopFile(1, "Archer", LEVEL1));
        Write("GameData/Base/index", R"({"Troops": [{"filePath": "GameData/Base/t"}]})");
        Write("GameData/Base/forms", R"({"Forms": [{"ID": 0, "name": "Wall", "leve": [{"cost": 1}]}]})");
        Write("GameData/Base/battles", R"({"Battles": [{"id": 1, "spawners": [{"char_id": 100}]}]})");
        // This is the valid half of GOOD_INDEX. It is written here but not loaded, so a troop
        // named Spearman in the catalogue would come from a failed load.
        Write("GameData/T/good", TroopFile(0, "Spearman", LEVEL1));
        ArmyConfig& army = ArmyConfig::Instance();
        // A fatal assertion returns only from this helper, not from the test that called it.
        ASSERT_TRUE(army.InitTroopData("GameData/Base/index"));
        ASSERT_TRUE(army.InitFormData("GameData/Base/forms"));
        ASSERT_TRUE(BattleConfigMng::Instance().InitBattleConfig("GameData/Base/battles"));
        // As if the battle catalogue were being reloaded: a failure must keep the old list.
        BattleConfigMng::Instance().mInitDone = false;
    }

    // The rows share one test body, so files and singletons would otherwise carry over. Troop
    // loading appends, so a second baseline without Clear would give two troops where the test
    // expects one.
    void ResetFolder() {
        std::filesystem::remove_all(mRoot / "GameData");
        std::filesystem::create_directories(mRoot / "GameData");
        ArmyConfig::Instance().Clear();
        BattleConfigMng::Instance().Clear();
    }

    // Battles leaves the switch and is handled by the final return, so there is a return value on
    // all paths.
    static bool Init(Catalogue catalogue) {
        switch (catalogue) {
            case Catalogue::Troops:
                return ArmyConfig::Instance().InitTroopData(BAD_INDEX);
            case Catalogue::Forms:
                return ArmyConfig::Instance().InitFormData(BAD_FORMS);
            case Catalogue::Battles:
                break;
        }
        return BattleConfigMng::Instance().InitBattleConfig(BAD_BATTLES);
    }
};

TEST_F(BadInputTest, EachFaultLogsOneLineAndLeavesTheCatalogueAsItWas) {
    for (const BadInputCase& c : CASES) {
        SCOPED_TRACE(c.what);
        ResetFolder();
        LoadBaseline();
        for (const auto& [path, text] : c.files) Write(path, text);

        // Created after the baseline load and anew for each row, so the count covers the faulty
        // load alone.
        testsupport::ExpectLogErrors errors;
        EXPECT_FALSE(Init(c.catalogue));
        // Exactly one line is allowed, so a loader must not report the same fault again on its way
        // out.
        EXPECT_EQ(errors.Count(), 1);
        EXPECT_TRUE(testsupport::Logged(c.error)) << "expected the line: " << c.error;

        const ArmyConfig& army = ArmyConfig::Instance();
        // One troop means that the load added nothing, not even the good file it had already read.
        // The formations and battles are checked too, as a fault in one catalogue must not touch
        // the others.
        ASSERT_EQ(army.nArmyConfig.size(), 1u);
        EXPECT_EQ(army.nArmyConfig[0].GetName(), "Archer");
        ASSERT_EQ(army.mFormConfig.size(), 1u);
        EXPECT_EQ(army.mFormConfig[0].GetName(), "Wall");
        const BattleConfigMng& battles = BattleConfigMng::Instance();
        ASSERT_EQ(battles.GetListBattle().size(), 1u);
        EXPECT_EQ(battles.GetListBattle()[0].GetListSpawner().size(), 1u);
        // LoadBaseline set this flag to false, and a failed load must not mark the battles as
        // loaded.
        EXPECT_FALSE(battles.mInitDone);
    }
}

TEST_F(BadInputTest, DirectRecordFillsRefuseBadTextAndKeepTheRecord) {
    armyConfig::TroopConfig troop;
    // The records are filled with good data first, so that there is something for the refused
    // texts to damage.
    troop.SetupBaseInfor(0, 0, "Spearman", "d", "UI/t", "Templates/Units/T", 0);
    ASSERT_TRUE(troop.SetupDictionary(TroopFile(0, "Spearman", LEVEL1)));
    armyConfig::FormConfig form;
    ASSERT_TRUE(form.Init(R"({"ID": 1, "leve": [{"cost": 3}]})"));
    battleConfig::BattleConfig battle;
    ASSERT_TRUE(battle.InitBattleConfig(R"({"id": 2, "spawners": [{"char_id": 5}]})"));

    testsupport::ExpectLogErrors errors;
    // This text is valid JSON but lacks level 1, while the next one cannot be parsed at all. Both
    // must be refused before the old attributes are touched.
    EXPECT_FALSE(troop.SetupDictionary(R"({"id": 0, "levelConfig": [{"level": 3}]})"));
    EXPECT_FALSE(troop.SetupDictionary("not json"));
    EXPECT_FALSE(form.Init(R"({"ID": 1, "leve": [{"cost": "3"}]})"));
    EXPECT_FALSE(battle.InitBattleConfig(R"({"id": 2, "spawners": 5})"));
    // Four refused texts give four error lines, one for each call.
    EXPECT_EQ(errors.Count(), 4);
    // The record receives text and not a path, so the expected message has no file name in it.
    EXPECT_TRUE(testsupport::Logged("\"levelConfig\" has no level 1"));

    // The sizes are those of the good fills: 30 attribute entries, one formation level and one
    // spawner.
    EXPECT_EQ(troop.mDictionaryAttribute.size(), 30u);
    EXPECT_EQ(form.mListLevel.size(), 1u);
    EXPECT_EQ(battle.GetListSpawner().size(), 1u);
    EXPECT_EQ(battle.GetId(), 2);
}

}  // namespace
