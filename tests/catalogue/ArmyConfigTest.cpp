// Loading troops and formations from resource files, the lookups, and the loader's log lines.
#include <gtest/gtest.h>

#include "catalogue/ArmyConfig.h"
#include "catalogue/CatalogueFixture.h"
#include "support/LogGuard.h"

namespace {

using armyConfig::ArmyConfig;
using cataloguetest::LEVEL1;
using cataloguetest::TroopFile;

// Writes small JSON resources, loads them through the ArmyConfig singleton and compares the
// records, lookups and log lines that come out. Troops take two steps, an index that names the
// troop files and then the files themselves, while formations come from a single file. Loading
// troops adds to what the singleton already holds, so a test that loads repeatedly has to clear it
// or expect duplicates. Lookups return pointers into the loaded records, or null when nothing
// matches.
constexpr const char* INDEX = "GameData/ArmyConfig/armyConfig";
constexpr const char* FORMS = "GameData/FormConfig/FormConfig";

class ArmyConfigTest : public cataloguetest::CatalogueTest {
  protected:
    // Joins the paths into the index's list, putting a comma before each item but the first. Two
    // paths a and b give two objects whose filePath is a and b, in that order. The troop files
    // themselves must be written separately.
    void WriteIndex(std::initializer_list<const char*> troopFiles) const {
        std::string list;
        for (const char* path : troopFiles)
            list += std::string(list.empty() ? "" : ",") + R"({"filePath": ")" + path + "\"}";
        Write(INDEX, R"({"Troops": [)" + list + "]}");
    }
};

TEST_F(ArmyConfigTest, LoadsTroopsInIndexOrderWithTheirBaseFields) {
    Write("GameData/T/archer", TroopFile(1, "Archer", LEVEL1));
    // Only the id and one level are given, so the other fields of this troop show the defaults.
    Write("GameData/T/golem", R"({"id": 7, "levelConfig": [{"level": 1, "hp": 600, "atk_spd": 0.7}]})");
    WriteIndex({"GameData/T/archer", "GameData/T/golem"});

    ASSERT_TRUE(ArmyConfig::Instance().InitTroopData(INDEX));

    const auto& troops = ArmyConfig::Instance().nArmyConfig;
    ASSERT_EQ(troops.size(), 2u);
    EXPECT_EQ(troops[0].GetId(), 1);
    EXPECT_EQ(troops[0].GetName(), "Archer");
    EXPECT_EQ(troops[0].GetDescription(), "d");
    EXPECT_EQ(troops[0].GetSpritePath(), "UI/t");
    EXPECT_EQ(troops[0].GetUnitTemplatePath(), "Templates/Units/T");
    EXPECT_EQ(troops[0].GetUnlockCost(), 5);
    EXPECT_EQ(troops[0].mDictionaryAttribute.size(), 30u);
    // Keys left out of a troop file keep the record's defaults.
    EXPECT_EQ(troops[1].GetName(), "Unknow Troop");
    EXPECT_EQ(troops[1].GetDescription(), "Empty");
    EXPECT_EQ(troops[1].GetSpritePath(), "null");
    EXPECT_EQ(troops[1].GetUnlockCost(), 0);
    EXPECT_EQ(troops[1].GetConfigBylevel(1)->mHp, 600);
}

TEST_F(ArmyConfigTest, UnlockCostThatIsNotANumberCostsNothing) {
    // The text is left open after the UnlockCost key, and each case adds its value and the closing
    // brace.
    const std::string base =
        R"({"id": 2, "levelConfig": [{"level": 1, "hp": 90, "atk_spd": 1}], "UnlockCost": )";
    const struct {
        const char* value;
        int expected;
    } cases[] = {{"\"500\"", 0}, {"null", 0}, {"[1]", 0}, {"true", 0}, {"750", 750}, {"12.9", 12}};
    // Only JSON numbers count: the quoted 500 is not converted and gives 0, while 12.9 loses its
    // fraction and gives 12. The load succeeds in all of these cases.
    for (const auto& c : cases) {
        // Loading appends, so without this the record at index 0 would remain the one from the
        // first case.
        ArmyConfig::Instance().Clear();
        Write("GameData/T/t", base + c.value + "}");
        WriteIndex({"GameData/T/t"});
        ASSERT_TRUE(ArmyConfig::Instance().InitTroopData(INDEX)) << c.value;
        EXPECT_EQ(ArmyConfig::Instance().nArmyConfig[0].GetUnlockCost(), c.expected) << c.value;
    }
}

TEST_F(ArmyConfigTest, LookupsFindTheFirstMatchOrNothing) {
    Write("GameData/T/a", TroopFile(7, "First", LEVEL1));
    Write("GameData/T/b", TroopFile(7, "Second", LEVEL1));
    Write("GameData/T/c", TroopFile(3, "Second", LEVEL1));
    // Ids and names both repeat across these files. Id 7 must give First rather than the later
    // Second, and the name Second must give the troop with id 7, which comes before the one with
    // id 3.
    WriteIndex({"GameData/T/a", "GameData/T/b", "GameData/T/c"});
    ASSERT_TRUE(ArmyConfig::Instance().InitTroopData(INDEX));
    const ArmyConfig& army = ArmyConfig::Instance();

    ASSERT_NE(army.GetTroopConfigById(7), nullptr);
    EXPECT_EQ(army.GetTroopConfigById(7)->GetName(), "First");
    EXPECT_EQ(army.GetTroopConfigById(3)->GetName(), "Second");
    EXPECT_EQ(army.GetTroopConfigById(42), nullptr);
    ASSERT_NE(army.GetTroopConfigByName("Second"), nullptr);
    EXPECT_EQ(army.GetTroopConfigByName("Second")->GetId(), 7);
    // Names match in full and by case, so neither a lower-case spelling nor a shortened name finds
    // anything.
    EXPECT_EQ(army.GetTroopConfigByName("second"), nullptr);
    EXPECT_EQ(army.GetTroopConfigByName("Secon"), nullptr);
}

TEST_F(ArmyConfigTest, SecondLoadAppendsCopiesAndLookupsKeepTheFirst) {
    Write("GameData/T/a", TroopFile(1, "Archer", LEVEL1));
    WriteIndex({"GameData/T/a"});
    ASSERT_TRUE(ArmyConfig::Instance().InitTroopData(INDEX));
    const armyConfig::TroopConfig* first = ArmyConfig::Instance().GetTroopConfigById(1);
    // The name is copied out before the second load, because adding to nArmyConfig may move its
    // records and the pointer must not be read after that.
    const std::string firstName = first->GetName();
    // The same path now holds another name under the same id, which shows which of the two records
    // a lookup returns.
    Write("GameData/T/a", TroopFile(1, "Archer Again", LEVEL1));
    ASSERT_TRUE(ArmyConfig::Instance().InitTroopData(INDEX));
    EXPECT_EQ(ArmyConfig::Instance().nArmyConfig.size(), 2u);
    EXPECT_EQ(ArmyConfig::Instance().GetTroopConfigById(1)->GetName(), firstName);
}

TEST_F(ArmyConfigTest, WritesTheLoaderLogLines) {
    Write(
        "GameData/T/archer",
        TroopFile(1, "Archer", R"({"level": 1, "hp": 80, "atk_spd": 1.0, "atk_range": 9, "move_spd": 3.5})"));
    WriteIndex({"GameData/T/archer"});
    ASSERT_TRUE(ArmyConfig::Instance().InitTroopData(INDEX));
    EXPECT_TRUE(testsupport::Logged("====InitTroopData====="));
    EXPECT_TRUE(testsupport::Logged("====InitTroopData: GameData/T/archer"));
    EXPECT_TRUE(testsupport::Logged(R"(-------- SetupDictionary = {"id": 1, "Type": 0, "name": "Archer")"));
    // The label is built from the id, not from the name Archer. The speed of 3.5 and the range of
    // 9 come straight from the level text above.
    EXPECT_TRUE(testsupport::Logged("----------troop_1: movespd=3.5, atk=1.4, range =9"));
}

TEST_F(ArmyConfigTest, FormationsKeepFileOrderAndLevelsCountFromOne) {
    // Id 2 stands before id 0 in the file, so a list sorted by id would differ from one in file
    // order. The third level gives only a cost, and the second formation has no levels at all.
    Write(FORMS, R"({"Forms": [
        {"ID": 2, "name": "Wedge", "Desc": "hits hard",
         "leve": [{"cost": 10, "atk": 5, "def": 1, "atk_spd": 2, "atk_range": 0.5},
                  {"cost": 20, "atk": 9, "def": 2, "atk_spd": 4, "atk_range": 1.0},
                  {"cost": 40}]},
        {"ID": 0, "leve": []}]})");
    ASSERT_TRUE(ArmyConfig::Instance().InitFormData(FORMS));
    const ArmyConfig& army = ArmyConfig::Instance();
    ASSERT_EQ(army.mFormConfig.size(), 2u);
    const armyConfig::FormConfig* wedge = army.GetFormConfigById(2);
    ASSERT_NE(wedge, nullptr);
    EXPECT_EQ(wedge->GetName(), "Wedge");
    EXPECT_EQ(wedge->mDesc, "hits hard");
    // With three levels the valid range is 1 to 3. Anything outside it gives null, not the nearest
    // level.
    EXPECT_EQ(wedge->GetAttributeByLevel(0), nullptr);
    EXPECT_EQ(wedge->GetAttributeByLevel(-1), nullptr);
    EXPECT_EQ(wedge->GetAttributeByLevel(4), nullptr);
    ASSERT_NE(wedge->GetAttributeByLevel(1), nullptr);
    EXPECT_EQ(wedge->GetAttributeByLevel(1)->mCost, 10);
    // Level 2 is the second item of the list, at index 1, hence an attack bonus of 9 and not 5.
    EXPECT_EQ(wedge->GetAttributeByLevel(2)->mAtkBonus, 9);
    EXPECT_EQ(wedge->GetAttributeByLevel(2)->mAtkSpdBonus, 4);
    EXPECT_FLOAT_EQ(wedge->GetAttributeByLevel(2)->mAtkRangeBonus, 1.0f);
    EXPECT_EQ(wedge->GetAttributeByLevel(3)->mCost, 40);
    // A bonus left out of the file counts as 0.
    EXPECT_EQ(wedge->GetAttributeByLevel(3)->mDefBonus, 0);
    const armyConfig::FormConfig* empty = army.GetFormConfigById(0);
    // A formation with an empty level list is still kept and can be found. It only has no
    // attributes to give, not even for level 1.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetName(), "unKnow");
    EXPECT_EQ(empty->GetAttributeByLevel(1), nullptr);
    EXPECT_EQ(army.GetFormConfigById(3), nullptr);
}

// Init takes the text of one formation object, without the surrounding Forms list that the file
// loader expects.
TEST(FormConfigInit, FillsOneFormationFromItsText) {
    armyConfig::FormConfig form;
    ASSERT_TRUE(form.Init(R"({"ID": 3, "name": "Square", "Desc": "d", "leve": [{"cost": 5, "atk": 1}]})"));
    EXPECT_EQ(form.GetId(), 3);
    EXPECT_EQ(form.GetName(), "Square");
    ASSERT_EQ(form.mListLevel.size(), 1u);
    EXPECT_EQ(form.mListLevel[0].mAtkBonus, 1);
}

}  // namespace
