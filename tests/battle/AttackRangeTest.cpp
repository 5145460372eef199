// The two range thresholds: above 4 a troop is spawned as a ranged attacker (the back rows), from 5 up its
// swing is a shot.
#include <gtest/gtest.h>

#include "battle/CharactorBehavior.h"
#include "catalogue/TroopRange.h"

namespace {

struct RangeCase {
    float range;
    bool ranged;  ///< spawned as TROOP_ATK_RANGE
    bool shot;    ///< sounds on release and always resolves
};

class AttackRange : public testing::TestWithParam<RangeCase> {};

TEST_P(AttackRange, AboveFourFightsFromTheBackRowsAndFromFiveUpTheSwingIsAShot) {
    const RangeCase c = GetParam();
    EXPECT_EQ(armyConfig::IsRangedAttacker(c.range), c.ranged);
    EXPECT_EQ(armyConfig::ShootsOnRelease(c.range), c.shot);
    EXPECT_EQ(AtkTypeForRange(c.range), c.ranged ? TROOP_ATK_RANGE : TROOP_ATK_SHORT);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, AttackRange,
                         testing::Values(RangeCase{1.8f, false, false}, RangeCase{4.0f, false, false},
                                         RangeCase{4.0001f, true, false}, RangeCase{4.9f, true, false},
                                         RangeCase{5.0f, true, true}, RangeCase{22.5f, true, true}));

}  // namespace
