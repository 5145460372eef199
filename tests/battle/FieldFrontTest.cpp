// The front of a side: its living unit furthest toward the other side, which the autopilots read to judge
// how near the enemy has come.
#include <gtest/gtest.h>

#include "battle/FieldFront.h"
#include "support/BattleFixture.h"

namespace {

using platform::Vector3;
using testsupport::BattleField;
using testsupport::BattleTest;

using testsupport::GRUNT;
using testsupport::SPEARMAN;

TEST_F(BattleTest, EachSidesFrontIsItsLivingUnitNearestTheOtherSide) {
    ASSERT_TRUE(battle.BuildSmallField(5));
    EXPECT_FALSE(FrontOfSide(battle.world(), CELL).has_value());
    EXPECT_FALSE(FrontOfSide(battle.world(), VIRUS).has_value());
    for (float z : {2.0f, 9.0f, 5.0f}) BattleField::Freeze(*battle.Spawn(SPEARMAN, 1, {1.0f, 0, z}));
    CharactorBehavior* nearest = nullptr;
    for (float z : {50.0f, 31.0f, 44.0f}) {
        CharactorBehavior* grunt = battle.Spawn(GRUNT, 1, {-2.0f, 0, z});
        BattleField::Freeze(*grunt);
        if (z == 31.0f) nearest = grunt;
    }
    const std::optional<Vector3> player = FrontOfSide(battle.world(), CELL);
    const std::optional<Vector3> enemy = FrontOfSide(battle.world(), VIRUS);
    ASSERT_TRUE(player && enemy);
    EXPECT_FLOAT_EQ(player->z, 9.0f);
    EXPECT_FLOAT_EQ(enemy->z, 31.0f);
    EXPECT_FLOAT_EQ(enemy->x, -2.0f);
    // A dying unit is no longer the front.
    nearest->OnTakeDame(100000000, {}, false);
    const std::optional<Vector3> after = FrontOfSide(battle.world(), VIRUS);
    ASSERT_TRUE(after);
    EXPECT_FLOAT_EQ(after->z, 44.0f);
}

}  // namespace
