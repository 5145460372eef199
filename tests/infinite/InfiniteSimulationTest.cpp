// A headless run of the infinite mode: the same seed plays the same levels, the autopilot wins the first
// one, and a steady player with a drilled formation holds it and keeps more of its army than a new player.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "catalogue/ArmyConfig.h"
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

/// The first level of a formation whose bonus reaches far enough to be held; 0 when none does.
int FirstHeldLevel(int formId) {
    const armyConfig::FormConfig* form = armyConfig::ArmyConfig::Instance().GetFormConfigById(formId);
    for (int level = 1; form && form->GetAttributeByLevel(level); ++level) {
        if (form->GetAttributeByLevel(level)->mAtkRangeBonus >= InfiniteAutopilot::HOLD_REACH) return level;
    }
    return 0;
}

struct HoldCase {
    const char* what;
    std::vector<playerProfile::FormDefine> owned;  ///< (formation, level); a level of 0 is its first held one
    int selected;
    int expected;
};

class HoldTest : public InfiniteTest, public testing::WithParamInterface<HoldCase> {};

TEST_P(HoldTest, TheSteadyPlayerHoldsItsMostDrilledFormationThatReachesOverTheFront) {
    const HoldCase c = GetParam();
    playerProfile::PlayerProfile& player = playerProfile::PlayerProfile::Instance();
    player.GetArmyProfile().mListForm.clear();
    for (playerProfile::FormDefine owned : c.owned) {
        if (owned.FormLevel == 0) owned.FormLevel = FirstHeldLevel(owned.FormId);
        ASSERT_GT(owned.FormLevel, 0) << c.what << ": formation " << owned.FormId << " is never held";
        player.GetArmyProfile().mListForm.push_back(owned);
    }
    player.GetArmyProfile().mSelectedFormId = c.selected;
    EXPECT_EQ(InfiniteAutopilot::FormationToHold(player), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Formations, HoldTest,
    testing::Values(HoldCase{"a new player's formations", {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, 0, -1},
                    HoldCase{"none at all", {}, 0, -1},
                    HoldCase{"the shield wall drilled", {{1, 1}, {0, 0}}, 1, 0},
                    HoldCase{"one level short of it", {{0, 0}, {2, 12}}, 0, 2},
                    HoldCase{"equal levels: the battle formation", {{0, 12}, {2, 12}}, 2, 2},
                    HoldCase{"equal levels, another in battle: the lowest id", {{2, 12}, {0, 12}}, 1, 0}));

TEST_F(InfiniteTest, ADrilledShieldWallKeepsMoreOfTheArmyThanANewPlayer) {
    RegisterGameComponents(platform::ComponentRegistry::Global());
    const playerProfile::PlayerProfile start = playerProfile::PlayerProfile::Instance();
    const armyConfig::FormConfig* wall = armyConfig::ArmyConfig::Instance().GetFormConfigById(0);
    ASSERT_NE(wall, nullptr);
    const int top = static_cast<int>(wall->mListLevel.size());
    int won[2] = {0, 0};
    int kept[2] = {0, 0};
    // The fifth level of eight runs, the first of the larger waves, each against the run's first army:
    // the same troops and the same wave for both players, who differ only in their shield wall.
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        infiniteSim::SimOptions options;
        options.mStartLevel = 5;
        options.mLevels = 1;
        options.mSeed = seed;
        options.mPolicy = InfiniteAutopilot::ePolicy::STEADY;
        for (const int drilled : {0, 1}) {
            playerProfile::PlayerProfile& player = playerProfile::PlayerProfile::Instance();
            player = start;
            player.GetArmyProfile().mListForm = {{0, drilled ? top : 1}};
            player.GetArmyProfile().mSelectedFormId = 0;
            const infiniteSim::SimResult run = infiniteSim::RunInfinite(options);
            ASSERT_TRUE(run.mError.empty()) << run.mError;
            ASSERT_EQ(run.mLevels.size(), 1u);
            won[drilled] += run.mLevels[0].mWon ? 1 : 0;
            kept[drilled] += run.mLevels[0].mSurvivors;
        }
    }
    playerProfile::PlayerProfile::Instance() = start;
    EXPECT_GE(won[1], won[0]);
    EXPECT_GT(kept[1], kept[0]) << "troops kept for the next level: the held wall loses fewer";
}

}  // namespace
}  // namespace infinitetest
