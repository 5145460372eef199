// The level growth curve: levels 2 to 30 from level 1, with single-precision products truncated toward zero.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "catalogue/ArmyConfig.h"
#include "catalogue/CatalogueFixture.h"
#include "support/LogGuard.h"

namespace {

using armyConfig::TroopAttribute;
using armyConfig::TroopConfig;
using cataloguetest::LEVEL1;
using cataloguetest::TroopFile;

double FieldValue(const TroopAttribute& a, const std::string& field) {
    if (field == "cost") return a.mUpgradeCost;
    if (field == "cards") return a.mCardRequired;
    if (field == "hp") return a.mHp;
    if (field == "atk") return a.mAtk;
    if (field == "def") return a.mDef;
    if (field == "atkSpd") return a.mAtkSpd;
    if (field == "range") return a.mAtkRange;
    if (field == "move") return a.mMoveSpd;
    ADD_FAILURE() << "unknown field " << field;
    return 0.0;
}

TroopConfig GrowFromLevel1(int troopId) {
    TroopConfig troop;
    troop.SetupBaseInfor(troopId, 0, "T", "d", "UI/t", "Templates/Units/T", 0);
    EXPECT_TRUE(troop.SetupDictionary(TroopFile(troopId, "T", LEVEL1)));
    return troop;
}

struct GrowthCase {
    int troopId;
    int level;
    const char* field;
    double expected;
};

// Level 1 of every case: cost 100, cards 2, hp 100, atk 10, def 50, atk_spd 1.0 (1.4 once loaded),
// range 9, move 3. Expected values are worked out by hand in single precision.
const GrowthCase GROWTH_CASES[] = {
    {0, 1, "atkSpd", 1.4},  // the file's attack speed is scaled by 1.4 at load
    {0, 2, "hp", 104},      // 100 × 1.05f is just under 105
    {0, 2, "atk", 10},      // 10.5 truncates
    {0, 7, "atk", 10},      // × 1.06 stays under 11
    {0, 2, "def", 52},      // 52.5
    {0, 3, "def", 54},      // 52 × 1.05 = 54.6
    {0, 2, "cards", 2},     // 2 × 1.3 = 2.6
    {0, 30, "cards", 2},        {0, 2, "cost", 125},
    {0, 3, "cost", 156},        {0, 30, "atkSpd", 1.4},
    {0, 30, "range", 9},        {0, 30, "move", 3},
    {1, 2, "atk", 11},                                    // table A starts at 1.10
    {1, 3, "atk", 12},                                    // 11 × 1.11 = 12.21
    {1, 2, "def", 55},                                    // the archer's defence always grows by 1.1
    {1, 3, "def", 60},                                    // 55 × 1.1 = 60.5
    {1, 2, "hp", 104},          {1, 2, "atkSpd", 1.596},  // 1.4 × 1.14
    {1, 3, "atkSpd", 1.81944},  {1, 2, "range", 9.5},
    {1, 30, "range", 23.5},                          // + 0.5 at each of 29 levels
    {1, 2, "cards", 3},         {1, 3, "cards", 4},  // 4.5
    {2, 2, "def", 55},                               // table A by level ÷ 3: index 0 at level 2 ...
    {2, 3, "def", 61},                               // ... index 1 at levels 3 to 5 ...
    {2, 4, "def", 67},          {2, 5, "def", 74},
    {2, 6, "def", 82},                               // ... index 2 from level 6
    {2, 2, "hp", 110},          {2, 2, "cards", 3},  // 3.6
    {3, 2, "cards", 3},                              // 3.9
    {3, 3, "cards", 5},                              // 5.85
    {3, 2, "atk", 11},          {4, 2, "atkSpd", 1.5},
    {4, 2, "range", 9.6},       {4, 30, "atkSpd", 4.3},
    {104, 2, "range", 9.6},     {105, 2, "atkSpd", 1.45},
    {105, 2, "range", 9.4},     {105, 2, "cards", 0},
    {105, 2, "cost", 125},      {301, 2, "cards", 2},  // the jungle's brute grows like the spearman
    {302, 2, "hp", 110},                               // and its rider like the horseman
    {303, 2, "cards", 0},       {303, 30, "cards", 0},
    {303, 2, "cost", 209},       // 2.1f is a hair under 2.1
    {303, 30, "cost", INT_MAX},  // × 2.1 per level leaves the int range: held at the largest int
    {303, 2, "move", 3.1},      {303, 30, "move", 5.9},
    {303, 2, "atkSpd", 1.44},   {303, 2, "def", 55},
    {7, 2, "atkSpd", 1.48},  // every other id: the default row
    {7, 2, "range", 9.1},       {7, 2, "cost", 120},
    {7, 3, "cost", 144},        {7, 2, "cards", 3},  // 3.8
    {51, 2, "atkSpd", 1.48},    {50, 30, "range", 11.9},
};

TEST(TroopGeneration, FollowsTheGrowthTableOfEachTroopKind) {
    for (const GrowthCase& c : GROWTH_CASES) {
        const TroopConfig troop = GrowFromLevel1(c.troopId);
        const TroopAttribute* level = troop.GetConfigBylevel(c.level);
        ASSERT_NE(level, nullptr) << "troop " << c.troopId << " level " << c.level;
        EXPECT_NEAR(FieldValue(*level, c.field), c.expected, 1e-4)
            << "troop " << c.troopId << " level " << c.level << " " << c.field;
    }
}

TEST(TroopGeneration, EndsAtLevel30) {
    const TroopConfig troop = GrowFromLevel1(0);
    EXPECT_EQ(troop.mDictionaryAttribute.size(), 30u);
    EXPECT_NE(troop.GetConfigBylevel(30), nullptr);
    EXPECT_EQ(troop.GetConfigBylevel(31), nullptr);
    EXPECT_EQ(troop.GetConfigBylevel(0), nullptr);
}

TEST(TroopGeneration, ReplacesAuthoredLevels2To30ButKeepsLevel31) {
    std::string extra;
    for (int level = 2; level <= 5; ++level) {
        extra += R"(, {"level": )" + std::to_string(level) + R"(, "hp": 9999, "atk": 9999})";
    }
    extra += R"(, {"level": 31, "updateCost": 7, "hp": 31000, "atk": 310, "atk_spd": 2.0})";
    TroopConfig troop;
    troop.SetupBaseInfor(0, 0, "T", "d", "UI/t", "Templates/Units/T", 0);
    ASSERT_TRUE(troop.SetupDictionary(TroopFile(0, "T", LEVEL1, extra)));

    EXPECT_EQ(troop.mDictionaryAttribute.size(), 31u);
    EXPECT_EQ(troop.GetConfigBylevel(2)->mHp, 104);
    EXPECT_EQ(troop.GetConfigBylevel(5)->mAtk, 10);
    const TroopAttribute* level31 = troop.GetConfigBylevel(31);
    ASSERT_NE(level31, nullptr);
    EXPECT_EQ(level31->mHp, 31000);
    EXPECT_EQ(level31->mUpgradeCost, 7);
    EXPECT_FLOAT_EQ(level31->mAtkSpd, 2.8f);
    EXPECT_EQ(level31->mDef, 0);  // a key missing from a level entry reads as 0
}

TEST(TroopGeneration, ARepeatedLevelIsRefusedAndKeepsTheTroop) {
    const std::string second = R"(, {"level": 1, "hp": 300, "atk": 20, "atk_spd": 0.5})";
    TroopConfig troop;
    troop.SetupBaseInfor(0, 0, "T", "d", "UI/t", "Templates/Units/T", 0);
    ASSERT_TRUE(troop.SetupDictionary(TroopFile(0, "T", LEVEL1)));
    testsupport::ExpectLogErrors errors;
    EXPECT_FALSE(troop.SetupDictionary(TroopFile(0, "T", LEVEL1, second)));
    EXPECT_TRUE(testsupport::Logged(
        R"(troop file of troop 0: "levelConfig" has level 1 twice, at "levelConfig"[0] and "levelConfig"[1])"));
    EXPECT_EQ(troop.GetConfigBylevel(1)->mHp, 100);
    EXPECT_EQ(troop.GetConfigBylevel(2)->mHp, 104);
}

/// The troop grown from LEVEL1 with a "caps" object (its JSON text) beside the levels.
TroopConfig GrowWithCaps(int troopId, const std::string& caps, bool* loaded = nullptr) {
    std::string file = TroopFile(troopId, "T", LEVEL1);
    file.insert(file.size() - 1, R"(, "caps": )" + caps);
    TroopConfig troop;
    troop.SetupBaseInfor(troopId, 0, "T", "d", "UI/t", "Templates/Units/T", 0);
    const bool ok = troop.SetupDictionary(file);
    if (loaded) *loaded = ok;
    return troop;
}

TEST(TroopGeneration, CapsHoldTheGeneratedLevelsUnderTheirCeilings) {
    // The archer's attack speed compounds by 1.14 a level (1.4 to about 62 at level 30) and the golem's
    // cost by 1.2; the ceilings stop both where they are written, the attack speed in the file's scale.
    const TroopConfig archer = GrowWithCaps(1, R"({"atk_spd": 2.0, "atk_range": 12.0, "cardRequired": 10})");
    EXPECT_FLOAT_EQ(archer.GetConfigBylevel(1)->mAtkSpd, 1.4f) << "level 1 is played as authored";
    EXPECT_NEAR(archer.GetConfigBylevel(2)->mAtkSpd, 1.596, 1e-4) << "below the ceiling nothing changes";
    EXPECT_FLOAT_EQ(archer.GetConfigBylevel(10)->mAtkSpd, 2.8f);
    EXPECT_FLOAT_EQ(archer.GetConfigBylevel(30)->mAtkSpd, 2.8f);
    EXPECT_FLOAT_EQ(archer.GetConfigBylevel(7)->mAtkRange, 12.0f);
    EXPECT_EQ(archer.GetConfigBylevel(30)->mCardRequired, 10);
    EXPECT_GT(archer.GetConfigBylevel(30)->mAtk, archer.GetConfigBylevel(29)->mAtk)
        << "stats without a ceiling keep growing";

    const TroopConfig behemoth = GrowWithCaps(303, R"({"updateCost": 50000})");
    EXPECT_EQ(behemoth.GetConfigBylevel(2)->mUpgradeCost, 209);
    EXPECT_EQ(behemoth.GetConfigBylevel(30)->mUpgradeCost, 50000) << "instead of the largest int";
}

TEST(TroopGeneration, BadCapsRefuseTheFileAndKeepTheTroop) {
    struct BadCaps {
        const char* caps;
        const char* message;
    };
    const BadCaps cases[] = {
        {"3", R"("caps" is not an object)"},
        {R"({"atk_spd": 0})", R"("atk_spd" of "caps" is 0)"},
        {R"({"updateCost": "cheap"})", R"("updateCost" of "caps")"},
        {R"({"cardRequired": -1})", R"("cardRequired" of "caps" is -1)"},
    };
    for (const BadCaps& c : cases) {
        testsupport::ExpectLogErrors errors;
        bool loaded = true;
        const TroopConfig troop = GrowWithCaps(0, c.caps, &loaded);
        EXPECT_FALSE(loaded) << c.caps;
        EXPECT_TRUE(troop.mDictionaryAttribute.empty()) << c.caps;
        EXPECT_TRUE(testsupport::Logged(c.message)) << c.caps;
    }
}

TEST(TroopGeneration, WithoutLevel1NothingIsGenerated) {
    TroopConfig troop;
    troop.mId = 0;
    troop.mDictionaryAttribute[3] = TroopAttribute(1, 1, 1, 1, 1, 1.0f, 1.0f, 1.0f);
    troop.TestGenData();
    EXPECT_EQ(troop.mDictionaryAttribute.size(), 1u);
}

}  // namespace
