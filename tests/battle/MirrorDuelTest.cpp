// Mirror duels: two equal armies of one troop kind, fought out over many seeds, are won by either side,
// and a troop made from the other side's template fights with its weapons turned to its new side.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battle/Duel.h"
#include "platform/io/Random.h"
#include "support/BattleFixture.h"

namespace {

/// Keeps the shared random source as it was: a duel seeds it.
class MirrorDuelTest : public ::testing::Test {
  protected:
    void TearDown() override { platform::Random::Shared().Restore(mSavedRandom); }

    testsupport::BattleField mField;  // registers the battle's components and loads the catalogue
    platform::Random::State mSavedRandom = platform::Random::Shared().Save();
};

duel::DuelOptions Mirror(int troopId, int level, int count) {
    duel::DuelOptions options;
    options.mArmyA = {{troopId, level, count}};
    options.mArmyB = {{troopId, level, count}};
    return options;
}

struct MirrorCase {
    const char* name;
    int troopId;
    int mostDraws;  ///< of the seeds: blows already on their way may still fell the last foe
};

TEST_F(MirrorDuelTest, EachSideWinsAFairShareOfMirrorDuels) {
    // Melee that staggers, arrows that never push, lances whose blows come through a weapon, breath from
    // above and strikes that fall in a sequence: each is won by either side, not by the one whose units
    // happen to be made first or who has more field behind it.
    constexpr unsigned long long SEEDS = 24;
    constexpr int FAIR_SHARE = 4;  // of 24: a fair coin falls below this about once in ten thousand runs
    for (const MirrorCase& c :
         {MirrorCase{"spearmen", 0, 0}, MirrorCase{"archers", 1, 0}, MirrorCase{"horsemen", 3, 0},
          MirrorCase{"orc grunts", 100, 0}, MirrorCase{"dragons", 51, 2}, MirrorCase{"sam knights", 6, 8}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::optional<duel::DuelTally> tally =
            duel::RunDuelSeeds(Mirror(c.troopId, 5, 6), 1, SEEDS, &error);
        ASSERT_TRUE(tally) << error;
        EXPECT_EQ(tally->mDuels, static_cast<int>(SEEDS));
        EXPECT_GE(tally->mWinsA, FAIR_SHARE);
        EXPECT_GE(tally->mWinsB, FAIR_SHARE);
        // A fight between two equal armies ends: the last archer does not shoot as it falls.
        EXPECT_LE(tally->mDraws, c.mostDraws);
    }
}

TEST_F(MirrorDuelTest, TheSameSeedPlaysTheSameDuel) {
    duel::DuelOptions options = Mirror(0, 5, 6);
    options.mSeed = 7;
    std::string error;
    const std::optional<duel::DuelResult> first = duel::RunDuel(options, &error);
    const std::optional<duel::DuelResult> second = duel::RunDuel(options, &error);
    ASSERT_TRUE(first && second) << error;
    EXPECT_EQ(first->mWinner, second->mWinner);
    EXPECT_EQ(first->mFrames, second->mFrames);
    EXPECT_EQ(first->mSurvivorsA, second->mSurvivorsA);
    EXPECT_EQ(first->mSurvivorsB, second->mSurvivorsB);
}

TEST_F(MirrorDuelTest, ATallyCountsEverySeedOfItsRange) {
    duel::DuelOptions options = Mirror(0, 5, 2);
    options.mMaxSeconds = 0.5f;  // called off before anyone falls: every duel is a draw
    std::string error;
    const std::optional<duel::DuelTally> tally = duel::RunDuelSeeds(options, 3, 7, &error);
    ASSERT_TRUE(tally) << error;
    EXPECT_EQ(tally->mDuels, 5);
    EXPECT_EQ(tally->mDraws, 5);
    EXPECT_FALSE(duel::RunDuelSeeds(Mirror(999, 1, 1), 1, 2, &error));
    EXPECT_NE(error.find("999"), std::string::npos);
}

TEST_F(MirrorDuelTest, ALanceTurnedToTheOtherSideStrikesItsNewFoes) {
    // The horseman's template is the player's; on side 1 its lance must strike side 0. A duel where the
    // lances of one side never struck would be won by the other side every time.
    std::string error;
    const std::optional<duel::DuelTally> tally = duel::RunDuelSeeds(Mirror(3, 5, 1), 1, 12, &error);
    ASSERT_TRUE(tally) << error;
    EXPECT_GE(tally->mWinsB, 3);
    EXPECT_GE(tally->mWinsA, 3);
}

}  // namespace
