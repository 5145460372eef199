// The infinite mode's numbers: rank thresholds, picks, wave shapes, group sizes and factors, rewards, chests,
// rolls, base troops and reinforcements, each checked on exact cases and over many seeded draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "infinite/InfiniteRules.h"

namespace {

using namespace infiniteRules;

constexpr int DRAWS = 4000;

// The lists are in rank order, so rank r sits at index r − 1. The spans only view the enemy arrays
// and copy nothing.
RankLists DefaultLists() {
    return {std::span<const int>(ENEMY_RANK_1), std::span<const int>(ENEMY_RANK_2),
            std::span<const int>(ENEMY_RANK_3)};
}

TEST(InfiniteRulesTest, RankThresholdsFollowTheLevelWithinItsCycleOf36) {
    struct Case {
        int level, rank2, rank3;
    };
    // The level counts modulo 36, so 36 and 72 act like level 0, 47 like 11 and 71 like 35. The
    // rows on both sides of 10/11, 20/21 and 30/31 fix where each band starts.
    for (const Case& c : std::vector<Case>{{0, 2, 0},
                                           {1, 2, 0},
                                           {10, 2, 0},
                                           {11, 13, 3},
                                           {20, 13, 3},
                                           {21, 20, 10},
                                           {30, 20, 10},
                                           {31, 45, 20},
                                           {35, 45, 20},
                                           {36, 2, 0},
                                           {47, 13, 3},
                                           {71, 45, 20},
                                           {72, 2, 0}}) {
        const RankRates rates = RankRatesFor(c.level);
        EXPECT_EQ(rates.rank2, c.rank2) << "level " << c.level;
        EXPECT_EQ(rates.rank3, c.rank3) << "level " << c.level;
    }
}

TEST(InfiniteRulesTest, PicksTakeTheirRankShareAndPayByRankAndTroopLevel) {
    platform::Random random(7);
    // Level 33: rank 3 at 20 %, rank 2 at 25 %, rank 1 at 55 %; troop levels 1 or 2.
    int byRank[4] = {};
    for (int i = 0; i < DRAWS; ++i) {
        // The rates are cumulative thresholds, not separate shares: level 33 has rank3 = 20 and
        // rank2 = 45, which leaves 45 − 20 = 25 % for rank 2 and 100 − 45 = 55 % for rank 1.
        const EnemyPick pick = PickEnemy(random, 33, RankRatesFor(33), DefaultLists());
        ASSERT_GE(pick.level, 1);
        ASSERT_LE(pick.level, 2);
        ++byRank[pick.rank];
        const int perLevel = pick.rank == 3 ? 20 : pick.rank == 2 ? 15 : 10;
        // The pay is the rank's rate times the troop level, so a rank 2 pick of level 2 brings 15
        // × 2 = 30 coins.
        EXPECT_EQ(pick.coins, perLevel * pick.level);
        const std::span<const int> list = DefaultLists()[static_cast<std::size_t>(pick.rank - 1)];
        EXPECT_NE(std::find(list.begin(), list.end(), pick.troopId), list.end());
    }
    EXPECT_NEAR(byRank[3] / double(DRAWS), 0.20, 0.03);
    EXPECT_NEAR(byRank[2] / double(DRAWS), 0.25, 0.03);
    EXPECT_NEAR(byRank[1] / double(DRAWS), 0.55, 0.03);
}

TEST(InfiniteRulesTest, EarlyLevelsNeverPickRankThreeAndTroopLevelGrowsEveryThirtyLevels) {
    platform::Random random(11);
    std::set<int> levels;
    for (int i = 0; i < DRAWS; ++i) {
        // Level 5 has a rank 3 threshold of 0, so no draw can fall under it.
        EXPECT_NE(PickEnemy(random, 5, RankRatesFor(5), DefaultLists()).rank, 3);
        levels.insert(PickEnemy(random, 61, RankRatesFor(61), DefaultLists()).level);
    }
    // At level 61 two full steps of thirty have passed, which raises the top troop level from 1 to
    // 3 while the lower ones stay possible.
    EXPECT_EQ(levels, (std::set<int>{1, 2, 3}));
}

TEST(InfiniteRulesTest, APickOnAnEmptyRankFallsBackToAnotherRank) {
    const std::vector<int> onlyRank1{100};
    const std::vector<int> none;
    platform::Random random(3);
    const RankLists lists{std::span<const int>(onlyRank1), std::span<const int>(none),
                          std::span<const int>(none)};
    // At level 33 some 45 % of the draws ask for rank 2 or 3, both empty here, so 200 picks are
    // sure in practice to take the fallback.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(PickEnemy(random, 33, RankRatesFor(33), lists).troopId, 100);
    const RankLists empty{std::span<const int>(none), std::span<const int>(none), std::span<const int>(none)};
    // With no enemy in any rank there is nothing to fall back to, and the troop id -1 tells the
    // caller so.
    EXPECT_EQ(PickEnemy(random, 1, RankRatesFor(1), empty).troopId, -1);
}

TEST(InfiniteRulesTest, WaveShapesAreHalfSingleTypeHalfTwoGroups) {
    platform::Random random(5);
    int single = 0;
    for (int i = 0; i < DRAWS; ++i) single += DrawWaveShape(random) == eWaveShape::SINGLE_TYPE ? 1 : 0;
    EXPECT_NEAR(single / double(DRAWS), 0.5, 0.03);
}

TEST(InfiniteRulesTest, TheFirstLevelHasGroupsOfSix) {
    platform::Random random(1);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(FirstGroupSize(random, 1), 6);
    for (int i = 0; i < 200; ++i) {
        const int group = FirstGroupSize(random, 9);
        EXPECT_GE(group, 9);
        EXPECT_LE(group, 12);
    }
}

TEST(InfiniteRulesTest, LaterGroupSizesApplyTheSurplusAndTheLevelFactors) {
    struct Case {
        int level, drawn, alive, expected;
    };
    // The base is half the level rounded down, plus the drawn number, plus 6: level 25 with 16
    // drawn gives 12 + 16 + 6 = 34. The surplus is the count alive less twice that base, and it
    // adds units only when above 10. The band factor comes next, and the rows at levels 10, 25 and
    // 60 take a further × 1.35; fractions are dropped, so 68.85 becomes 68.
    for (const Case& c : std::vector<Case>{
             {2, 1, 0, 8},      // b = 1: 1 + 1 + 6
             {2, 2, 0, 9},      //
             {2, 1, 40, 23},    // surplus 40 − 16 = 24 > 10 adds ⌊24 / 1.6⌋ = 15
             {2, 1, 26, 8},     // a surplus of 10 adds nothing
             {10, 6, 0, 29},    // 17 → × 1.3 = 22 → × 1.35 = 29
             {10, 7, 0, 31},    // 18 → 23 → 31
             {12, 8, 0, 26},    // 20 × 1.3
             {21, 14, 0, 45},   // 30 × 1.5
             {25, 16, 0, 68},   // 34 × 1.5 = 51 → × 1.35 = 68.85
             {31, 20, 0, 82},   // 41 × 2
             {60, 40, 0, 205},  // 76 × 2 = 152 → × 1.35 = 205.2
         }) {
        EXPECT_EQ(NextGroupSizeFor(c.level, c.drawn, c.alive), c.expected) << "level " << c.level;
    }
}

TEST(InfiniteRulesTest, LevelFactorsByBand) {
    struct Case {
        int level;
        float factor;
    };
    // Each band is tested at its first and last level, since a slip of one level at an edge would
    // change the size of every group there.
    for (const Case& c : std::vector<Case>{
             {1, 1.0f}, {9, 1.0f}, {10, 1.3f}, {20, 1.3f}, {21, 1.5f}, {30, 1.5f}, {31, 2.0f}, {500, 2.0f}}) {
        EXPECT_FLOAT_EQ(LevelFactor(c.level), c.factor) << "level " << c.level;
    }
}

TEST(InfiniteRulesTest, RandomGroupSizesStayInTheirRange) {
    platform::Random random(9);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(NextGroupSize(random, 2, 0));
    // With nobody alive there is no surplus, so level 2 can give only 1 + 1 + 6 = 8 or 1 + 2 + 6 =
    // 9.
    EXPECT_EQ(seen, (std::set<int>{8, 9}));
}

TEST(InfiniteRulesTest, GemsGrowWithTheLevelAndTheCampaignStars) {
    struct Case {
        int level, stars, gems;
    };
    // Every row agrees with level / 6 times (1 + stars / 10) in whole numbers, raised to at least
    // 1 at the end: level 12 with 40 stars gives 2 × 5 = 10, and level 3 with 25 stars gives 0 ×
    // 3, hence 1.
    for (const Case& c :
         std::vector<Case>{{3, 25, 1}, {12, 40, 10}, {1, 0, 1}, {2, 0, 1}, {30, 0, 5}, {60, 95, 100}}) {
        EXPECT_EQ(LevelGems(c.level, c.stars), c.gems) << "level " << c.level << " stars " << c.stars;
    }
}

TEST(InfiniteRulesTest, ChestKindsAndTheirRewards) {
    EXPECT_EQ(ChestKindFor(1), 0);
    EXPECT_EQ(ChestKindFor(60), 0);
    EXPECT_EQ(ChestKindFor(61), 1);
    EXPECT_EQ(ChestKindFor(90), 1);
    EXPECT_EQ(ChestKindFor(91), 2);
    EXPECT_EQ(ChestKindFor(100), 2);
    platform::Random random(13);
    for (int i = 0; i < DRAWS; ++i) {
        const ChestReward epic = DrawChestReward(random, 1, 2);
        EXPECT_GE(epic.coins, 300);
        EXPECT_LE(epic.coins, 1792);
        EXPECT_GE(epic.cash, 11);
        EXPECT_LE(epic.cash, 22);
        const ChestReward normal = DrawChestReward(random, 1, 0);
        // The coins of a kind 0 chest come in steps of three, so the bounds below stand for 40 × 3
        // = 120 and 239 × 3 = 717.
        EXPECT_EQ(normal.coins % 3, 0);
        EXPECT_GE(normal.coins, 120);
        EXPECT_LE(normal.coins, 717);
        EXPECT_GE(normal.cash, 6);
        EXPECT_LE(normal.cash, 12);
    }
}

TEST(InfiniteRulesTest, RollsGrowWithTheLevel) {
    platform::Random random(17);
    std::set<int> firstCounts;
    std::set<int> twentiethCounts;
    std::set<int> ids;
    for (int i = 0; i < DRAWS; ++i) {
        const TroopGroup first = RollTroop(random, 1);
        firstCounts.insert(first.count);
        EXPECT_EQ(first.level, 1);
        ids.insert(first.troopId);
        twentiethCounts.insert(RollTroop(random, 20).count);
        const TroopGroup late = RollTroop(random, 400);
        // Level 400 lies far beyond the point where growth stops, so these two bounds check the
        // caps on troop level and count.
        EXPECT_LE(late.level, 10);
        EXPECT_LE(late.count, 15);
    }
    EXPECT_EQ(firstCounts, (std::set<int>{3, 4}));
    // Equality also fixes the gaps: a count of 5 or 7, though inside the range, would fail.
    EXPECT_EQ(twentiethCounts, (std::set<int>{3, 4, 6, 8, 10, 12, 14, 15}));
    EXPECT_EQ(ids, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST(InfiniteRulesTest, ReinforcementsGrowWithTheLevelUpToTheirCaps) {
    platform::Random random(19);
    std::set<int> levelsAt50;
    for (int i = 0; i < DRAWS; ++i) {
        const TroopGroup early = DrawReinforcement(random, 2);
        EXPECT_EQ(early.count, 6);
        EXPECT_EQ(early.level, 1);
        const TroopGroup later = DrawReinforcement(random, 50);
        EXPECT_GE(later.count, 6);
        EXPECT_LE(later.count, 20);
        EXPECT_EQ(later.count % 2, 0);
        levelsAt50.insert(later.level);
        // Level 1000 is there for the cap alone; without it the troop level would go on growing
        // with the battle level.
        EXPECT_LE(DrawReinforcement(random, 1000).level, 5);
    }
    EXPECT_EQ(levelsAt50, (std::set<int>{1, 2, 3}));
}

TEST(InfiniteRulesTest, BaseTroopCountsByType) {
    struct Case {
        int troopId, count;
    };
    // Troops 0 to 4 have counts of their own, while 5 and 7 give back the 9 passed as the second
    // argument.
    for (const Case& c : std::vector<Case>{{0, 12}, {1, 12}, {2, 10}, {3, 7}, {4, 6}, {5, 9}, {7, 9}}) {
        EXPECT_EQ(BaseTroopCount(c.troopId, 9), c.count) << "troop " << c.troopId;
    }
}

}  // namespace
