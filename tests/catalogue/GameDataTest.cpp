// The game data that ships in assets/: every troop, formation and battle loads and fits the game's rules.
#include <gtest/gtest.h>

#include <set>

#include "catalogue/ArmyConfig.h"
#include "catalogue/BattleConfig.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueFixture.h"
#include "platform/io/BuildInfo.h"
#include "support/LogGuard.h"

namespace {

using armyConfig::ArmyConfig;
using battleConfig::BattleConfigMng;

// Loads the shipped assets afresh for each test and holds them against rules written out here. The
// fixture lets its base save and empty the catalogues, then turns the resource root to the source
// assets and calls LoadAll. The last test turns the root back to the temporary folder to see what
// a failed load leaves behind. New troops have to be entered in the id lists below, or the tests
// fail.
const int TROOP_IDS[] = {0,   1,   2,   3,   4,   5,   6,   7,   50,  51,  100, 101,
                         102, 103, 104, 105, 200, 201, 202, 203, 300, 301, 302, 303};
// Level 1 of these troops must reach further than 4, and that of the other ids in TROOP_IDS at
// most 4.
const std::set<int> RANGED_IDS = {1, 4, 50, 101, 104, 105, 201, 300};

class GameDataTest : public cataloguetest::CatalogueTest {
  protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // Must come after the base SetUp, which sets the root to the temporary folder and would
        // undo this. The inherited TearDown restores the root that was set before the test.
        platform::Resources::SetRoot(platform::SourceAssetsDir());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on
        // loaded catalogues.
        ASSERT_TRUE(catalogue::LoadAll());
    }
};

TEST_F(GameDataTest, EveryTroopLoadsWith30LevelsAndItsKindOfAttack) {
    const ArmyConfig& army = ArmyConfig::Instance();
    // Together with the lookup of each id below, the equal count rules out a shipped troop that is
    // not listed above.
    EXPECT_EQ(army.nArmyConfig.size(), std::size(TROOP_IDS));
    for (int id : TROOP_IDS) {
        SCOPED_TRACE(id);
        const armyConfig::TroopConfig* troop = army.GetTroopConfigById(id);
        ASSERT_NE(troop, nullptr);
        EXPECT_EQ(troop->mDictionaryAttribute.size(), 30u);
        EXPECT_NE(troop->GetName(), "Unknow Troop");
        EXPECT_EQ(troop->GetSpritePath(), "UI/TroopIcons/troop_" + std::to_string(id));
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for the prefix.
        EXPECT_EQ(troop->GetUnitTemplatePath().rfind("Templates/Units/", 0), 0u);
        const armyConfig::TroopAttribute* level1 = troop->GetConfigBylevel(1);
        ASSERT_NE(level1, nullptr);
        EXPECT_GT(level1->mHp, 0);
        EXPECT_GT(level1->mAtk, level1->mDef);
        EXPECT_GT(level1->mMoveSpd, 0.0f);
        if (RANGED_IDS.count(id)) {
            EXPECT_GT(level1->mAtkRange, 4.0f);
        } else {
            EXPECT_LE(level1->mAtkRange, 4.0f);
        }
    }
    EXPECT_EQ(army.GetTroopConfigById(0)->GetUnlockCost(), 0);
    EXPECT_EQ(army.GetTroopConfigById(1)->GetUnlockCost(), 0);
}

TEST_F(GameDataTest, FourFormationsWithRisingCosts) {
    const ArmyConfig& army = ArmyConfig::Instance();
    ASSERT_EQ(army.mFormConfig.size(), 4u);
    for (int id = 0; id < 4; ++id) {
        SCOPED_TRACE(id);
        const armyConfig::FormConfig* form = army.GetFormConfigById(id);
        ASSERT_NE(form, nullptr);
        ASSERT_GE(form->mListLevel.size(), 10u);
        // Starts at 1 because each cost is compared with the one before it.
        for (std::size_t level = 1; level < form->mListLevel.size(); ++level) {
            EXPECT_GT(form->mListLevel[level].mCost, form->mListLevel[level - 1].mCost);
        }
    }
}

TEST_F(GameDataTest, BattlesUseKnownTroopsOnTheSixPortalPositions) {
    const auto& battles = BattleConfigMng::Instance().GetListBattle();
    ASSERT_GE(battles.size(), 120u);
    const ArmyConfig& army = ArmyConfig::Instance();
    for (std::size_t i = 0; i < battles.size(); ++i) {
        const battleConfig::BattleConfig& battle = battles[i];
        SCOPED_TRACE(battle.GetId());
        EXPECT_EQ(battle.GetId(), static_cast<int>(i) + 1);
        EXPECT_GE(battle.GetListSpawner().size(), 2u);
        EXPECT_LE(battle.GetListSpawner().size(), 6u);
        for (const battleConfig::CharSpawnerAttribute& spawner : battle.GetListSpawner()) {
            const armyConfig::TroopConfig* troop = army.GetTroopConfigById(spawner.CHAR_ID);
            ASSERT_NE(troop, nullptr);
            EXPECT_NE(troop->GetConfigBylevel(spawner.CHAR_LEVEL), nullptr);
            EXPECT_GE(spawner.mSpeedSpawn, 2.5f);
        }
        EXPECT_GT(battle.GetReward().mRewards.count(0), 0u);
        if (battle.GetId() % 10 == 0) {
            // Each tenth battle has a boss, and the twelve boss ids take turns: battle 10 gives 1
            // - 1 = 0, battle 120 gives 11, and battle 130 gives 12 % 12 = 0 again.
            EXPECT_EQ(battle.mBossId, (battle.GetId() / 10 - 1) % 12);
            EXPECT_GE(battle.mBossLevel, 1);
        } else {
            EXPECT_EQ(battle.mBossId, -1);
        }
    }
    const auto& first = battles.front().GetListSpawner();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].CHAR_LEVEL, 1);
    EXPECT_EQ(first[1].CHAR_LEVEL, 1);
}

TEST_F(GameDataTest, LoadAllLeavesNothingHalfLoadedOnAFailure) {
    // SetUp has already filled the catalogues from the shipped assets, so finding them empty below
    // shows that a failed load also drops what was there before.
    platform::Resources::SetRoot(mRoot);
    Write("GameData/ArmyConfig/armyConfig", R"({"Troops": []})");
    Write("GameData/FormConfig/FormConfig", R"({"Forms": [{"ID": 0, "leve": []}]})");
    testsupport::ExpectLogErrors errors;
    EXPECT_FALSE(catalogue::LoadAll());
    EXPECT_EQ(errors.Count(), 1);
    EXPECT_TRUE(ArmyConfig::Instance().mFormConfig.empty());
    EXPECT_TRUE(BattleConfigMng::Instance().GetListBattle().empty());
}

}  // namespace
