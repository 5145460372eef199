// The fighting-strength measure the steady player and the reports use: a unit's power, a group's, a side's
// on the field, and a roll's average worth, which is drawn without touching the game's random source.
#include <gtest/gtest.h>

#include <cmath>

#include "catalogue/ArmyConfig.h"
#include "infinite/InfiniteFixture.h"
#include "infinite/InfinitePower.h"

namespace infinitetest {
namespace {

// Checks the power measure from a single unit upwards: a unit is worth the square root of hit
// points times attack times speed, a group that worth times its count, and a side the sum over its
// living units. The unit cases need only plain numbers, while the later ones use the fixture for
// the troop catalogue and the battlefield.
TEST(InfinitePowerTest, AUnitsPowerIsTheRootOfItsHitPointsAttackAndSpeed) {
    struct Case {
        int hp, attack;
        float speed, power;
    };
    // 100 × 16 × 1 = 1600 has the root 40 and 120 × 20 × 1.5 = 3600 the root 60; a product of zero
    // or below gives 0, not the NaN of a negative root.
    for (const Case& c : {Case{100, 16, 1.0f, 40.0f}, Case{120, 20, 1.5f, 60.0f}, Case{0, 20, 1.0f, 0.0f},
                          Case{-5, 20, 1.0f, 0.0f}, Case{100, 16, -1.0f, 0.0f}}) {
        EXPECT_FLOAT_EQ(infinitePower::UnitPower(c.hp, c.attack, c.speed), c.power)
            << c.hp << " " << c.attack << " " << c.speed;
    }
}

TEST_F(InfiniteTest, AGroupIsWorthItsCountOfUnitsAndAnUnknownTroopNothing) {
    const armyConfig::TroopAttribute* spearman =
        armyConfig::ArmyConfig::Instance().GetTroopConfigById(0)->GetConfigBylevel(1);
    ASSERT_NE(spearman, nullptr);
    EXPECT_FLOAT_EQ(infinitePower::GroupPower({0, 1, 12}), 12.0f * infinitePower::UnitPower(*spearman));
    EXPECT_FLOAT_EQ(infinitePower::GroupPower({0, 1, 0}), 0.0f);
    EXPECT_FLOAT_EQ(infinitePower::GroupPower({9999, 1, 12}), 0.0f);
    EXPECT_FLOAT_EQ(infinitePower::GroupPower({0, 9999, 12}), 0.0f);
}

TEST_F(InfiniteTest, ARollsAverageWorthGrowsWithTheLevelAndLeavesTheGamesDrawsAlone) {
    const platform::Random::State before = platform::Random::Shared().Save();
    const float level1 = infinitePower::ExpectedRollPower(1);
    const float level20 = infinitePower::ExpectedRollPower(20);
    // Equal states before and after show that asking for an average cannot shift the draws of a
    // seeded game.
    EXPECT_EQ(platform::Random::Shared().Save(), before);
    EXPECT_EQ(infinitePower::ExpectedRollPower(20), level20) << "the same average every time";
    // A level-1 roll is 3 or 4 level-1 troops; a level-20 roll up to 15.
    float weakest = 1e9f;
    float strongest = 0.0f;
    for (int id = 0; id <= 4; ++id) {
        // Three of the weakest troop make the poorest level-1 roll and four of the strongest the
        // richest, so the average must lie between them.
        weakest = std::min(weakest, infinitePower::GroupPower({id, 1, 3}));
        strongest = std::max(strongest, infinitePower::GroupPower({id, 1, 4}));
    }
    EXPECT_GE(level1, weakest);
    EXPECT_LE(level1, strongest);
    EXPECT_GT(level20, 2.0f * level1);
}

TEST_F(InfiniteTest, ASidesPowerCountsItsLivingUnitsOnly) {
    OpenMode();
    EXPECT_FLOAT_EQ(infinitePower::SidePower(World(), CELL), 0.0f);
    StartLevel();
    float expected = 0.0f;
    for (CharactorBehavior* unit : Units(CELL))
        expected += infinitePower::UnitPower(unit->mHP, unit->mDame, unit->mAtkSpd);
    EXPECT_GT(expected, 0.0f);
    // The tolerance is a thousandth of the sum, as floats added in another order can round
    // differently.
    EXPECT_NEAR(infinitePower::SidePower(World(), CELL), expected, 1e-3f * expected);
    KillSide(CELL);
    EXPECT_FLOAT_EQ(infinitePower::SidePower(World(), CELL), 0.0f);
}

}  // namespace
}  // namespace infinitetest
