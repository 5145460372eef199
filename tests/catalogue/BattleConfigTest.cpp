// Loading the battle catalogue: once only, lenient boss keys, spawners and rewards as the file gives them.
#include <gtest/gtest.h>

#include "catalogue/BattleConfig.h"
#include "catalogue/CatalogueFixture.h"
#include "support/LogGuard.h"

namespace {

using battleConfig::BattleConfigMng;

// Feeds small hand-written battle files to the one shared battle catalogue and checks the entries
// it builds. The fixture empties the catalogue and points the resource root at a temporary folder
// before each of its tests, so a test has to write its file before InitBattleConfig can succeed.
// The last test fills a single record straight from text and uses neither the fixture nor the
// shared catalogue.
constexpr const char* BATTLES = "GameData/BattleConfig/BattleConfig";

// Packs the odd inputs together: item 0 rewarded twice, a spawner with nothing but its char_id, a
// boss id that is text, a battle without "rewards", and id 10 used by two battles.
constexpr const char* TWO_BATTLES = R"({"Battles": [
    {"id": 1,
     "rewards": [{"itemId": 0, "numOfItems": 20}, {"itemId": 2, "numOfItems": 1}, {"itemId": 0, "numOfItems": 25}],
     "spawners": [{"char_id": 100, "char_level": 1, "spawn_time": 5.0},
                  {"char_id": 101, "char_level": 2, "spawn_time": 4.5},
                  {"char_id": 102}]},
    {"id": 10, "rewards": [], "spawners": [], "BossId": "orc", "BossLevel": 2},
    {"id": 20, "spawners": [], "BossId": 4, "BossLevel": 3},
    {"id": 10, "spawners": [{"char_id": 7}]}]})";

using BattleConfigTest = cataloguetest::CatalogueTest;

TEST_F(BattleConfigTest, ReadsSpawnersRewardsAndBossesAsGiven) {
    Write(BATTLES, TWO_BATTLES);
    BattleConfigMng& mng = BattleConfigMng::Instance();
    ASSERT_TRUE(mng.InitBattleConfig(BATTLES));
    // Both battles with id 10 are kept, hence 4 and not 3. The lookup of 10 further down returns
    // the earlier one, which has no spawners and boss level 2.
    ASSERT_EQ(mng.GetListBattle().size(), 4u);

    const battleConfig::BattleConfig* first = mng.GetBattleById(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetId(), 1);
    // Battle 1 has no boss keys, so both fields stay at -1, the value for "no boss".
    EXPECT_EQ(first->mBossId, -1);
    EXPECT_EQ(first->mBossLevel, -1);
    const std::map<int, int> rewards{{0, 25}, {2, 1}};  // a repeated item keeps its last amount
    EXPECT_EQ(first->GetReward().mRewards, rewards);
    EXPECT_EQ(first->GetReward().mChestType, 0);
    const auto& spawners = first->GetListSpawner();
    ASSERT_EQ(spawners.size(), 3u);
    EXPECT_EQ(spawners[1].CHAR_ID, 101);
    EXPECT_EQ(spawners[1].CHAR_LEVEL, 2);
    EXPECT_FLOAT_EQ(spawners[1].mSpeedSpawn, 4.5f);
    // Keys left out of a spawner keep the record's defaults.
    EXPECT_EQ(spawners[2].CHAR_ID, 102);
    EXPECT_EQ(spawners[2].CHAR_LEVEL, 1);
    EXPECT_FLOAT_EQ(spawners[2].mSpeedSpawn, 3.0f);

    const battleConfig::BattleConfig* stringBoss = mng.GetBattleById(10);
    ASSERT_NE(stringBoss, nullptr);
    EXPECT_TRUE(stringBoss->GetListSpawner().empty());  // a battle without enemy portals
    EXPECT_EQ(stringBoss->mBossId, -1);                 // "orc" is not a number: no boss
    EXPECT_EQ(stringBoss->mBossLevel, 2);
    EXPECT_EQ(mng.GetBattleById(20)->mBossId, 4);
    EXPECT_EQ(mng.GetBattleById(99), nullptr);
}

TEST_F(BattleConfigTest, SecondInitAddsNothing) {
    Write(BATTLES, TWO_BATTLES);
    BattleConfigMng& mng = BattleConfigMng::Instance();
    ASSERT_TRUE(mng.InitBattleConfig(BATTLES));
    // The new file holds only battle 50. Had the second call read it, the size or the lookup of 50
    // below would show it; the call still returns true because the catalogue is already loaded.
    Write(BATTLES, R"({"Battles": [{"id": 50}]})");
    EXPECT_TRUE(mng.InitBattleConfig(BATTLES));
    EXPECT_TRUE(mng.mInitDone);
    EXPECT_EQ(mng.GetListBattle().size(), 4u);
    EXPECT_EQ(mng.GetBattleById(50), nullptr);
}

TEST_F(BattleConfigTest, AFailedInitCanBeTriedAgain) {
    BattleConfigMng& mng = BattleConfigMng::Instance();
    {
        // No file has been written yet, so this load must fail with one logged error. The guard
        // lives in its own block so that the successful retry runs outside it.
        testsupport::ExpectLogErrors errors;
        EXPECT_FALSE(mng.InitBattleConfig(BATTLES));
        EXPECT_EQ(errors.Count(), 1);
    }
    EXPECT_FALSE(mng.mInitDone);
    Write(BATTLES, TWO_BATTLES);
    EXPECT_TRUE(mng.InitBattleConfig(BATTLES));
    EXPECT_EQ(mng.GetListBattle().size(), 4u);
}

TEST_F(BattleConfigTest, ChestTypeCanBeRecordedOnTheCatalogueEntry) {
    Write(BATTLES, TWO_BATTLES);
    BattleConfigMng& mng = BattleConfigMng::Instance();
    ASSERT_TRUE(mng.InitBattleConfig(BATTLES));
    // The change goes through the pointer and the reference into the stored entry. If either
    // handed out a copy, the second lookup would still read 0.
    mng.GetBattleById(1)->GetReward().mChestType = -1;
    EXPECT_EQ(mng.GetBattleById(1)->GetReward().mChestType, -1);
}

TEST(BattleConfigRecord, FillsFromTheTextOfOneBattle) {
    battleConfig::BattleConfig battle;
    ASSERT_TRUE(battle.InitBattleConfig(
        R"({"id": 3, "spawners": [{"char_id": 200, "char_level": 4, "spawn_time": 2.5}],
        "rewards": [{"itemId": 1, "numOfItems": 5}], "BossId": 11, "BossLevel": 5})"));
    EXPECT_EQ(battle.GetId(), 3);
    EXPECT_EQ(battle.mBossId, 11);
    EXPECT_EQ(battle.mBossLevel, 5);
    ASSERT_EQ(battle.GetListSpawner().size(), 1u);
    EXPECT_EQ(battle.GetListSpawner()[0].CHAR_ID, 200);
    EXPECT_EQ(battle.GetReward().mRewards.at(1), 5);

    const battleConfig::CharSpawnerAttribute defaults;
    EXPECT_EQ(defaults.CHAR_ID, 0);
    EXPECT_EQ(defaults.CHAR_LEVEL, 1);
    EXPECT_FLOAT_EQ(defaults.mSpeedSpawn, 3.0f);
}

}  // namespace
