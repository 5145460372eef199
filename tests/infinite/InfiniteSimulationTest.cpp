// A headless run of the infinite mode: the same seed plays the same levels, and the autopilot wins the
// first one.
#include <gtest/gtest.h>

#include "infinite/InfiniteAutopilot.h"
#include "infinite/InfiniteFixture.h"
#include "infinite/InfinitePower.h"
#include "infinite/InfiniteSimulation.h"
#include "shell/RegisterGame.h"

namespace infinitetest {
namespace {

/// Everything a level reports but its real frame times.
nlohmann::ordered_json Outcome(const infiniteSim::LevelResult& level) {
    nlohmann::ordered_json j = infiniteSim::ToJson(level);
    for (const char* real : {"slowest_frame_ms", "mean_frame_ms", "max_frame_ms", "p99_frame_ms"})
        j.erase(real);
    return j;
}

TEST_F(InfiniteTest, TheSameSeedPlaysTheSameRun) {
    RegisterGameComponents(platform::ComponentRegistry::Global());
    for (const InfiniteAutopilot::ePolicy policy :
         {InfiniteAutopilot::ePolicy::COMMANDER, InfiniteAutopilot::ePolicy::STEADY}) {
        infiniteSim::SimOptions options;
        options.mLevels = 2;
        options.mSeed = 21;
        options.mPolicy = policy;
        const playerProfile::PlayerProfile start = playerProfile::PlayerProfile::Instance();
        const infiniteSim::SimResult first = infiniteSim::RunInfinite(options);
        playerProfile::PlayerProfile::Instance() = start;
        const infiniteSim::SimResult second = infiniteSim::RunInfinite(options);
        playerProfile::PlayerProfile::Instance() = start;
        ASSERT_TRUE(first.mError.empty()) << first.mError;
        ASSERT_FALSE(first.mLevels.empty());
        ASSERT_EQ(first.mLevels.size(), second.mLevels.size());
        for (std::size_t i = 0; i < first.mLevels.size(); ++i) {
            EXPECT_EQ(Outcome(first.mLevels[i]), Outcome(second.mLevels[i])) << "level " << i + 1;
        }
        const infiniteSim::LevelResult& level1 = first.mLevels.front();
        EXPECT_EQ(level1.mLevel, 1);
        EXPECT_TRUE(level1.mWon);
        EXPECT_EQ(level1.mEnemies, 12);
        EXPECT_GE(level1.mPeakUnits, 12 + 3 + 6);
        EXPECT_GT(level1.mCoins, 0);
        EXPECT_GE(first.mHighestLevel, 1);
        // The level's start: the roll and the base troops on the field, and the wave's whole worth.
        EXPECT_GE(level1.mArmySize, 12 + 3);
        EXPECT_GT(level1.mArmyPower, 0.0);
        EXPECT_GT(level1.mEnemyPower, 0.0);
    }
}

/// Cash a player brings to a run, and whether the steady player may spend any of it on re-rolls.
struct CashCase {
    int cash;
    bool mayPay;
};

class SteadyRollTest : public InfiniteTest, public testing::WithParamInterface<CashCase> {};

TEST_P(SteadyRollTest, TheSteadyPlayerPaysForReRollsOnlyWithCashToSpareAndKeepsItsReserve) {
    const CashCase c = GetParam();
    OpenMode();
    playerProfile::Inventory& inventory = playerProfile::PlayerProfile::Instance().GetInventoryProfile();
    inventory.AddItem(playerProfile::ITEM_CASH, c.cash - Quantity(playerProfile::ITEM_CASH));
    World().CreateObject("InfiniteAutopilot").AddComponent<InfiniteAutopilot>().mPolicy =
        InfiniteAutopilot::ePolicy::STEADY;
    ASSERT_TRUE(World().StepUntil(
        [this] { return Mode()->GetRunState() == InfinitiGameMng::eRunState::FIGHTING; }, 30.0f));
    const int spent = c.cash - Quantity(playerProfile::ITEM_CASH);
    EXPECT_EQ(spent % PlayerTroopMng::ROLL_CASH, 0);
    EXPECT_LE(spent, InfiniteAutopilot::MAX_PAID_ROLLS * PlayerTroopMng::ROLL_CASH);
    if (!c.mayPay) {
        EXPECT_EQ(spent, 0);
    }
    if (spent > 0) {
        EXPECT_GE(Quantity(playerProfile::ITEM_CASH), InfiniteAutopilot::ROLL_CASH_RESERVE);
    }
    // A roll worth less than an average one was only kept when no more could be bought.
    const infiniteRules::TroopGroup roll{Roster().mRandomTroopID, Roster().mLvlOfRandomTroop,
                                         Roster().mNumOfRandomTroop};
    const bool couldBuy = Quantity(playerProfile::ITEM_CASH) >=
                              PlayerTroopMng::ROLL_CASH + InfiniteAutopilot::ROLL_CASH_RESERVE &&
                          spent < InfiniteAutopilot::MAX_PAID_ROLLS * PlayerTroopMng::ROLL_CASH;
    if (couldBuy) {
        EXPECT_GE(infinitePower::GroupPower(roll), infinitePower::ExpectedRollPower(1));
    }
    // The strongest base group the buttons offer took the field with the roll.
    EXPECT_GE(Alive(CELL), 6 + 3);
}

INSTANTIATE_TEST_SUITE_P(Cash, SteadyRollTest,
                         testing::Values(CashCase{0, false},
                                         CashCase{InfiniteAutopilot::ROLL_CASH_RESERVE, false},
                                         CashCase{500, true}));

}  // namespace
}  // namespace infinitetest
