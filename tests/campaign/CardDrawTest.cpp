// The troop-card draw rules: pool weights, the battle chest table and its hold-backs, the packs and their
// hold-backs, counting, rarity frames and the broken pool.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "campaign/TroopCardRateConfig.h"
#include "platform/io/Random.h"
#include "support/LogGuard.h"

namespace {

using cardDraw::BattleChestCards;
using cardDraw::CountCards;
using cardDraw::PackCards;
using Cards = std::map<int, int>;

// Checks the troop-card rules by counting whole hands into troop-to-count maps, so a missing,
// extra or replaced card breaks the equality. Most pools hold a single troop, which makes the
// outcome of a random draw known whatever the seed, and a hold-back then shows as that troop
// turning into troop 0. The chest and pack tests share this method, and HoldBackCase carries their
// battle limits.
std::vector<TroopCardRateConfig> PoolOf(int troopId) {
    return {{troopId, 1}};
}

TEST(CardPool, EachEntryAddsItsTroopRateTimesAndDrawsAreUniform) {
    const std::vector<TroopCardRateConfig> config{{0, 3}, {1, 1}, {2, 0}, {3, -2}};
    // A pool is a list of tickets: rate 3 puts troop 0 in three times, rate 1 puts troop 1 in
    // once, and the rates 0 and -2 put in nothing.
    EXPECT_EQ(cardDraw::BuildPool(config), (std::vector<int>{0, 0, 0, 1}));

    platform::Random random(2024);
    constexpr int DRAWS = 8000;
    const Cards counted = CountCards(cardDraw::DrawCards(cardDraw::BuildPool(config), DRAWS, random));
    EXPECT_EQ(counted.size(), 2u) << "a rate of 0 or less never draws";
    // Troop 1 owns one ticket of four, so about 2000 of the 8000 draws are expected. The margin of
    // 0.02 allows 160 draws either way, roughly four standard deviations, and the fixed seed keeps
    // the result repeatable.
    EXPECT_NEAR(static_cast<double>(counted.at(1)) / DRAWS, 0.25, 0.02);
}

TEST(CardPool, APoolWithoutTicketsLogsOnceAndGivesTroopZero) {
    platform::Random random(7);
    for (const std::vector<TroopCardRateConfig>& config :
         {std::vector<TroopCardRateConfig>{}, std::vector<TroopCardRateConfig>{{5, 0}, {6, -1}}}) {
        // Declared inside the loop so that each pool starts its own count. Five cards are dealt
        // but one error is expected, so the log is per pack and not per card.
        testsupport::ExpectLogErrors broken;
        // Battle 50 lies past the last hold-back in the pack cases below (troop 51 at 44), so the
        // troop 0 here comes from the empty pool and not from a hold-back.
        EXPECT_EQ(CountCards(PackCards(CardPackage_5, 50, config, random)), (Cards{{0, 5}}));
        EXPECT_EQ(broken.Count(), 1);
    }
}

TEST(CardCount, CountsFollowTroopIdOrder) {
    const Cards counted = CountCards({51, 3, 0, 3, 1});
    // Equality of maps would not show the order, so the keys are walked as they come. The repeated
    // 3 folds into one key with a count of 2.
    std::vector<int> order;
    for (const auto& [troop, count] : counted) order.push_back(troop);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 3, 51}));
    EXPECT_EQ(counted.at(3), 2);
}

struct FixedChestCase {
    int battle;
    Cards cards;
};

TEST(BattleChest, EarlyBattlesGiveAFixedHandWhateverTheChestSize) {
    // Battle -3 shares the hand of battle 1, so numbers below the first battle are valid input.
    const std::vector<FixedChestCase> cases{
        {-3, {{0, 1}, {1, 1}, {2, 1}}},
        {1, {{0, 1}, {1, 1}, {2, 1}}},
        {2, {{1, 1}}},
        {3, {{0, 2}, {1, 1}}},
        {4, {{0, 1}, {1, 2}}},
        {5, {{0, 1}, {1, 2}}},
        {6, {{0, 3}, {1, 3}, {2, 3}}},
        {7, {{0, 1}, {1, 1}, {2, 1}}},
        {10, {{0, 1}, {1, 1}, {2, 1}}},
        {11, {{0, 2}, {1, 2}, {2, 2}, {3, 3}}},
    };
    platform::Random random(1);
    for (const FixedChestCase& c : cases) {
        for (int chest : {0, 1}) {
            SCOPED_TRACE("battle " + std::to_string(c.battle) + " chest " + std::to_string(chest));
            // Troop 51 is in none of the expected hands. A draw that slipped in would show as 51,
            // or as a surplus troop 0 if held back.
            EXPECT_EQ(CountCards(BattleChestCards(chest, c.battle, PoolOf(51), random)), c.cards);
        }
    }
}

TEST(BattleChest, NoChestGivesNoCards) {
    platform::Random random(1);
    // The battles cover the fixed hands (1, 6, 11), the guaranteed troops (15, 20) and plain draws
    // (40), so chest -1 has to win over all three paths.
    for (int battle : {1, 6, 11, 15, 20, 40}) {
        EXPECT_TRUE(BattleChestCards(-1, battle, PoolOf(0), random).empty()) << battle;
    }
}

TEST(BattleChest, BattlesFifteenAndTwentyDealTheirTroopFirstThenDraw) {
    platform::Random random(3);
    // Victory in battle 19, ordinary chest: troop 6, then two draws whose 7, 50 and 51 count as troop 0.
    const std::vector<int> twenty = BattleChestCards(0, 20, {{7, 1}, {50, 1}, {51, 1}}, random);
    // Must stop the test on failure, because front() on an empty vector is undefined.
    ASSERT_EQ(twenty.size(), 3u);
    EXPECT_EQ(twenty.front(), 6);
    // The guaranteed card takes the place of one draw: 1 + 2 keeps the ordinary chest at three
    // cards, as 1 + 8 keeps the big one at nine.
    EXPECT_EQ(CountCards(twenty), (Cards{{0, 2}, {6, 1}}));
    // Battle 15 with a big chest: troop 5 and eight draws; troop 6 is held back there.
    const std::vector<int> fifteen = BattleChestCards(1, 15, PoolOf(6), random);
    EXPECT_EQ(fifteen.front(), 5);
    EXPECT_EQ(CountCards(fifteen), (Cards{{0, 8}, {5, 1}}));
}

// When given equals pooled the troop is released at that battle; a given of 0 for another troop
// means it is held back.
struct HoldBackCase {
    int battle;
    int pooled;  ///< the only troop of the pool
    int given;   ///< what every card turns out to be
};

TEST(BattleChest, LaterChestsHoldBackTroopsTheCampaignHasNotReached) {
    // Victory in battle 15 with its big chest (b = 16): nine draws, 6, 7, 50 and 51 counted as troop 0.
    const std::vector<HoldBackCase> cases{
        {16, 6, 0}, {16, 7, 0}, {16, 50, 0}, {16, 51, 0}, {12, 6, 0},  {17, 51, 0}, {13, 5, 5},
        {18, 6, 6}, {18, 7, 0}, {25, 50, 0}, {26, 7, 7},  {26, 50, 0}, {26, 51, 0}, {40, 4, 4},
    };
    platform::Random random(5);
    for (const HoldBackCase& c : cases) {
        SCOPED_TRACE("battle " + std::to_string(c.battle) + " troop " + std::to_string(c.pooled));
        // A held-back card is replaced one for one, never dropped, so the hand keeps its nine
        // cards, or three for the ordinary chest.
        EXPECT_EQ(CountCards(BattleChestCards(1, c.battle, PoolOf(c.pooled), random)), (Cards{{c.given, 9}}));
        EXPECT_EQ(CountCards(BattleChestCards(0, c.battle, PoolOf(c.pooled), random)), (Cards{{c.given, 3}}));
    }
}

TEST(CardPack, RandomPacksHoldBackTroopsByTheNextBattle) {
    // Neighbouring battles pin the exact release: troop 3 at 11, 4 at 16, 6 at 20, 7 at 35 and 51
    // at 45. These limits are separate from the chest ones: a chest gives troop 7 at battle 26,
    // while a pack still holds it at 34.
    const std::vector<HoldBackCase> cases{
        {8, 4, 0},  {10, 3, 0}, {11, 3, 3},  {11, 4, 0}, {15, 4, 0},  {16, 4, 4},  {16, 5, 0},   {19, 6, 0},
        {20, 6, 6}, {20, 7, 0}, {34, 51, 0}, {35, 7, 7}, {35, 50, 0}, {44, 51, 0}, {45, 51, 51}, {1, 2, 2},
    };
    platform::Random random(9);
    for (const HoldBackCase& c : cases) {
        SCOPED_TRACE("battle " + std::to_string(c.battle) + " troop " + std::to_string(c.pooled));
        EXPECT_EQ(CountCards(PackCards(CardPackage_15, c.battle, PoolOf(c.pooled), random)),
                  (Cards{{c.given, 15}}));
    }
    EXPECT_EQ(PackCards(CardPackage_5, 30, PoolOf(1), random).size(), 5u);
    EXPECT_EQ(PackCards(CardPackage_50, 30, PoolOf(1), random).size(), 50u);
}

TEST(CardPack, SpecialPacksGiveFiveOfTheirTroopAtAnyBattle) {
    struct Case {
        int pack;
        int troop;
    };
    platform::Random random(11);
    for (const Case& c :
         {Case{CardPackage_Golum, 7}, Case{CardPackage_WarMachine, 50}, Case{CardPackage_Dragon, 51}}) {
        for (int battle : {1, 12, 60}) {
            // The pool offers only troop 0, so the five cards cannot come from a draw. Troop 51 at
            // battle 1 also shows that hold-backs do not apply here.
            EXPECT_EQ(CountCards(PackCards(c.pack, battle, PoolOf(0), random)), (Cards{{c.troop, 5}}))
                << cardDraw::CardPackTypeName(c.pack) << " at battle " << battle;
        }
    }
    EXPECT_TRUE(PackCards(7, 30, PoolOf(0), random).empty()) << "a value that is no pack deals nothing";
}

TEST(CardPack, PackNamesAreTheEnumeratorNames) {
    EXPECT_EQ(cardDraw::CardPackTypeName(CardPackage_15), "CardPackage_15");
    EXPECT_EQ(cardDraw::CardPackTypeName(CardPackage_Golum), "CardPackage_Golum");
    EXPECT_EQ(cardDraw::CardPackTypeName(CardPackage_Dragon), "CardPackage_Dragon");
    // A value without an enumerator falls back to its decimal digits.
    EXPECT_EQ(cardDraw::CardPackTypeName(42), "42");
}

TEST(CardFrame, RarityFollowsTheTroop) {
    const std::string common = "c", rare = "r", epic = "e", legend = "l";
    // The expected frame is a const char* so that nullptr can stand for a troop id without a
    // frame, such as 8, which must not fall into a neighbouring rarity.
    const std::map<int, const char*> frames{{0, "c"},      {3, "c"},      {4, "r"},  {6, "r"},
                                            {7, "e"},      {50, "e"},     {51, "l"}, {8, nullptr},
                                            {-1, nullptr}, {100, nullptr}};
    for (const auto& [troop, expected] : frames) {
        const std::string* frame = cardDraw::FrameOf(troop, common, rare, epic, legend);
        if (expected) {
            ASSERT_NE(frame, nullptr) << troop;
            EXPECT_EQ(*frame, expected) << troop;
        } else {
            EXPECT_EQ(frame, nullptr) << troop;
        }
    }
}

}  // namespace
