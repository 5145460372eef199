// The shared progression rules: the initial-troop raise, troop unlocks and level-ups, formation steps,
// portal steps and commander unlocks, each paid exactly once and never below zero.
#include <gtest/gtest.h>

#include "ProgressionFixture.h"
#include "progression/ProgressionRules.h"

namespace progressiontest {
namespace {

// Sets coins, cash and troops on the shared PlayerProfile through Player, runs a progression rule
// on it, and checks both the returned result and what the profile holds afterwards. Coins, Cash
// and Troop read that same singleton, so they show what the rule changed. Troop and formation
// prices come from the loaded catalogue, while initial-troop, portal and hero prices are written
// out as numbers.
TEST_F(ProgressionTest, TheInitialTroopRaiseNeedsMoreCoinsThanItsPriceAndStopsAt25) {
    struct Case {
        int coins, count, cost;
        bool raised;
        int coinsAfter, countAfter, costAfter;
    };
    // With 301 coins the raise pays 300, leaves 1, moves 5 troops to 6 and doubles the price to
    // 600. The last row holds over a billion coins, so only the troop count can refuse it.
    const Case cases[] = {
        {300, 5, 300, false, 300, 5, 300},  // exactly the price is not enough
        {301, 5, 300, true, 1, 6, 600},
        {5000, 24, 300, true, 4700, 25, 600},
        {1 << 30, 25, 300, false, 1 << 30, 25, 300},  // at the maximum
    };
    for (const Case& c : cases) {
        PlayerProfile& p = Player(c.coins, 0);
        // Player replaces only the items and the troops, so count and price are set here;
        // otherwise one row's raise would carry into the next.
        p.mNumOfInitialTroop = c.count;
        p.mNextLvlCost = c.cost;
        EXPECT_EQ(progression::RaiseInitialTroops(p), c.raised) << c.coins << " coins, " << c.count;
        EXPECT_EQ(Coins(), c.coinsAfter);
        EXPECT_EQ(p.mNumOfInitialTroop, c.countAfter);
        EXPECT_EQ(p.mNextLvlCost, c.costAfter);
    }
}

// Twenty raises lead from 5 troops to 25. The last costs 300 * 2^19 = 157,286,400 and all together
// cost 300 * (2^20 - 1) = 314,572,500, so 1,685,427,500 coins remain and the loop ends at the
// troop limit, not for want of coins.
TEST_F(ProgressionTest, TheInitialTroopPricesDoubleFrom300To157286400) {
    PlayerProfile& p = Player(2'000'000'000, 0);
    int raises = 0;
    while (progression::RaiseInitialTroops(p)) ++raises;
    EXPECT_EQ(raises, 20);
    EXPECT_EQ(p.mNumOfInitialTroop, 25);
    EXPECT_EQ(Coins(), 2'000'000'000 - 300 * ((1 << 20) - 1));
}

// Troops 50 and 51 are fielded as one unit, so their text ignores the count of 7 passed in.
TEST_F(ProgressionTest, SingleUnitTroopsShowOneInitialTroop) {
    EXPECT_EQ(progression::InitialTroopsText(0, 7), "Initial Troops: 7");
    EXPECT_EQ(progression::InitialTroopsText(50, 7), "Initial Troops: 1");
    EXPECT_EQ(progression::InitialTroopsText(51, 7), "Initial Troops: 1");
}

TEST_F(ProgressionTest, ATroopUnlocksOnceItHasCardsAndLevelsUpWithCardsAndCoins) {
    // A troop is written as id, level, cards. Unlocking spends one card (5 to 4), and going from
    // level 1 to 2 spends five, so one added card makes the level-up possible and leaves none.
    Player(10'000, 0, {{3, 0, 5}});
    EXPECT_FALSE(progression::LevelUpTroop(PlayerProfile::Instance(), 3));  // locked troops do not level
    ASSERT_TRUE(progression::UnlockTroop(PlayerProfile::Instance(), 3));
    EXPECT_EQ(*Troop(3), (playerProfile::ArmyDefine{3, 1, 4}));
    EXPECT_FALSE(progression::UnlockTroop(PlayerProfile::Instance(), 3));   // already unlocked
    EXPECT_FALSE(progression::LevelUpTroop(PlayerProfile::Instance(), 3));  // 4 of 5 cards
    PlayerProfile::Instance().GetArmyProfile().AddCard(3, 1);
    ASSERT_TRUE(progression::LevelUpTroop(PlayerProfile::Instance(), 3));
    EXPECT_EQ(*Troop(3), (playerProfile::ArmyDefine{3, 2, 0}));
    EXPECT_EQ(Coins(), 10'000 - UpgradeCost(3, 1));
}

TEST_F(ProgressionTest, ALevelUpWithoutTheCoinsOrForAnUnknownTroopChangesNothing) {
    // Troop 2 has the 10 cards that level 3 needs but is one coin short. Troop 99 is in the
    // profile without a usable catalogue entry, and troop 42 is not in the profile.
    Player(UpgradeCost(2, 2) - 1, 0, {{2, 2, 10}, {99, 1, 50}});
    EXPECT_FALSE(progression::LevelUpTroop(PlayerProfile::Instance(), 2));
    EXPECT_FALSE(progression::LevelUpTroop(PlayerProfile::Instance(), 99));
    EXPECT_FALSE(progression::UnlockTroop(PlayerProfile::Instance(), 42));  // never seen
    EXPECT_EQ(*Troop(2), (playerProfile::ArmyDefine{2, 2, 10}));
    EXPECT_EQ(Coins(), UpgradeCost(2, 2) - 1);
}

TEST_F(ProgressionTest, TheTroopBadgeLooksForALockedTroopHoldingCards) {
    EXPECT_FALSE(progression::HasTroopReadyToUnlock(Player(0, 0, {{3, 0, 0}}).GetArmyProfile()));
    EXPECT_TRUE(progression::HasTroopReadyToUnlock(Player(0, 0, {{3, 0, 3}}).GetArmyProfile()));
    EXPECT_FALSE(progression::HasTroopReadyToUnlock(Player(0, 0, {{3, 1, 3}}).GetArmyProfile()));
}

TEST_F(ProgressionTest, ATroopToImproveIsOneToUnlockOrOneWhoseNextLevelIsPaidFor) {
    const int cost = UpgradeCost(3, 1);
    struct Case {
        int coins;
        playerProfile::ArmyDefine troop;
        bool improvable;
    };
    // Exactly the price is enough for a troop level, unlike the initial-troop raise, which needs
    // more than its price.
    const Case cases[] = {
        {0, {3, 0, 1}, true},          // ready to unlock
        {cost, {3, 1, 4}, false},      // a card short
        {cost - 1, {3, 1, 5}, false},  // a coin short
        {cost, {3, 1, 5}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(progression::HasTroopToImprove(Player(c.coins, 0, {c.troop})), c.improvable)
            << c.coins << " coins, level " << c.troop.ArmyLevel << ", " << c.troop._card << " cards";
    }
}

TEST_F(ProgressionTest, AFormationStepCostsItsLevelsCash) {
    const armyConfig::FormConfig& form = *armyConfig::ArmyConfig::Instance().GetFormConfigById(1);
    const int unlock = form.GetAttributeByLevel(1)->mCost;
    const int second = form.GetAttributeByLevel(2)->mCost;
    PlayerProfile& p = Player(0, unlock + second);
    // An empty list means no formation is owned, so the first step buys level 1 and the second
    // level 2, each at the price stored with the level reached.
    p.GetArmyProfile().mListForm.clear();
    ASSERT_TRUE(progression::BuyFormStep(p, 1));
    EXPECT_EQ(progression::FormLevel(p.GetArmyProfile(), 1), 1);
    ASSERT_TRUE(progression::BuyFormStep(p, 1));
    EXPECT_EQ(progression::FormLevel(p.GetArmyProfile(), 1), 2);
    EXPECT_EQ(Cash(), 0);
    EXPECT_FALSE(progression::BuyFormStep(p, 1));  // no cash left
    EXPECT_FALSE(progression::BuyFormStep(p, 9));  // no such formation
    EXPECT_EQ(progression::FormLevel(p.GetArmyProfile(), 9), std::nullopt);
}

TEST_F(ProgressionTest, PortalStepsRaiseThePriceBy19AndShortenTheIntervalAfterTheUnlock) {
    // The five steps cost 100 + 190 + 361 + 685 + 1301. The extra 5000 would cover the next price
    // of 2471, so the sixth step can fail only because of the level limit.
    PlayerProfile& p = Player(0, 100 + 190 + 361 + 685 + 1301 + 5000);
    p.GetArmyProfile().mListPortal = {{1, 0, 7, 6.0f, 100}};
    const playerProfile::PortalDef& portal = p.GetArmyProfile().mListPortal[0];
    const float intervals[] = {6.0f, 5.5f, 5.0f, 4.5f, 4.0f};
    // Each price is the last one times 1.9 with the fraction dropped: 361 * 1.9 = 685.9 becomes
    // 685. The first step only unlocks and keeps the 6.0 interval; later ones take off 0.5.
    const int prices[] = {190, 361, 685, 1301, 2471};
    for (int step = 0; step < 5; ++step) {
        ASSERT_TRUE(progression::BuyPortalStep(p, 1, 5)) << step;
        EXPECT_EQ(portal.mLevel, step + 1);
        EXPECT_FLOAT_EQ(portal.mSpeed, intervals[step]);
        EXPECT_EQ(portal.unlockCost, prices[step]);
    }
    EXPECT_FALSE(progression::BuyPortalStep(p, 1, 5));  // at the top level
    EXPECT_FALSE(progression::BuyPortalStep(p, 7, 5));  // no such portal
    EXPECT_EQ(Cash(), 5000);
}

TEST_F(ProgressionTest, HeroesCostTheirPriceAndBecomeTheChosenOne) {
    // The knight costs 1850, so 1849 must fail and one more cash must succeed with nothing left.
    PlayerProfile& p = Player(0, 1849);
    EXPECT_FALSE(progression::UnlockHero(p, progression::HERO_KNIGHT));
    EXPECT_FALSE(p.IsHeroUnlocked(0));
    p.GetInventoryProfile().AddItem(ITEM_CASH, 1);
    ASSERT_TRUE(progression::UnlockHero(p, progression::HERO_KNIGHT));
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(p.mCurrentHero, 0);
    p.GetInventoryProfile().AddItem(ITEM_CASH, 10'000);
    EXPECT_FALSE(progression::UnlockHero(p, progression::HERO_KNIGHT));  // paid once only
    EXPECT_FALSE(progression::UnlockHero(p, progression::HERO_ARCHER));  // coming soon
    ASSERT_TRUE(progression::UnlockHero(p, progression::HERO_MAGE));
    EXPECT_EQ(Cash(), 10'000 - 3050);
    EXPECT_EQ(p.mCurrentHero, 1);
}

TEST_F(ProgressionTest, DecimalTextsTakeTheirShortestOrOneDecimalForm) {
    EXPECT_EQ(progression::ShortestDecimal(3.5f), "3.5");
    EXPECT_EQ(progression::ShortestDecimal(6.0f), "6");
    EXPECT_EQ(progression::ShortestDecimal(0.1f), "0.1");
    EXPECT_EQ(progression::OneDecimal(1.0f), "1.0");
    // 2.25 is exact in binary and lies halfway between 2.2 and 2.3, and the tie goes to the even
    // digit.
    EXPECT_EQ(progression::OneDecimal(2.25f), "2.2");
}

}  // namespace
}  // namespace progressiontest
