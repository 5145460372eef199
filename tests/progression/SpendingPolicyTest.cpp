// The steady player's spending: troops with cards are unlocked, the lowest troop is levelled first, the
// initial troops are raised with the coins left, cash goes to portals and then the mage; the hoarder
// spends nothing.
#include <gtest/gtest.h>

#include "ProgressionFixture.h"
#include "progression/ProgressionRules.h"
#include "progression/SpendingPolicy.h"

namespace progressiontest {
namespace {

TEST_F(ProgressionTest, TheSteadyPlayerUnlocksThenLevelsTheLowestTroopFirst) {
    const int cost = UpgradeCost(1, 1);
    PlayerProfile& p = Player(cost + 100, 0, {{0, 3, 100}, {1, 1, 5}, {5, 0, 1}});
    p.mNumOfInitialTroop = progression::MAX_INITIAL_TROOPS;  // keeps the coins for the troops
    const std::vector<std::string> steps = progression::Spend(p, progression::eSpendingPolicy::STEADY);
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[0], "unlock troop 5");
    EXPECT_EQ(steps[1], "level troop 1 to 2");
    EXPECT_EQ(Troop(0)->ArmyLevel, 3) << "the higher troop waits";
    EXPECT_EQ(Coins(), 100);
}

TEST_F(ProgressionTest, TheSteadyPlayerBuysPortalsThenSavesForTheMage) {
    PlayerProfile& p = Player(0, 150);
    p.GetArmyProfile().mListPortal = {{0, 1, 0, 6.0f, 100}, {1, 0, 7, 6.0f, 100}};
    progression::Spend(p, progression::eSpendingPolicy::STEADY);
    EXPECT_EQ(Cash(), 50);
    EXPECT_EQ(p.GetArmyProfile().mListPortal[0].mLevel + p.GetArmyProfile().mListPortal[1].mLevel, 2);
    p.GetInventoryProfile().AddItem(ITEM_CASH, progression::MAGE_COST);
    p.GetArmyProfile().mListPortal.clear();
    progression::Spend(p, progression::eSpendingPolicy::STEADY);
    EXPECT_TRUE(p.IsHeroUnlocked(progression::HERO_MAGE));
    EXPECT_EQ(p.mCurrentHero, progression::HERO_MAGE);
}

TEST_F(ProgressionTest, TheHoarderSpendsNothing) {
    PlayerProfile& p = Player(100'000, 100'000, {{0, 1, 50}, {3, 0, 5}});
    const PlayerProfile before = p;
    EXPECT_TRUE(progression::Spend(p, progression::eSpendingPolicy::HOARD).empty());
    EXPECT_EQ(Coins(), 100'000);
    EXPECT_EQ(Cash(), 100'000);
    EXPECT_EQ(p.GetArmyProfile(), before.GetArmyProfile());
}

}  // namespace
}  // namespace progressiontest
