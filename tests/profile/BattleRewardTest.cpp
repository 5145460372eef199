// A battle's reward entries: coins paid five and a half times over, truncated; other items as listed.
#include <gtest/gtest.h>

#include "profile/BattleReward.h"
#include "profile/Inventory.h"

namespace {

struct RewardCase {
    int itemId;
    int amount;
    int paid;
};

class BattleRewardAmount : public testing::TestWithParam<RewardCase> {};

// The product is truncated, not rounded: 1 coin gives 5.5 and pays 5, 15 give 82.5 and pay 82,
// while 20 give exactly 110. The same 15 as cash stays 15.
TEST_P(BattleRewardAmount, CoinsGrowByFiveAndAHalfTruncatedEveryOtherItemIsPaidAsListed) {
    const RewardCase c = GetParam();
    // The namespace is needed here: the test class has the same name as the function, and the bare
    // name would mean the class.
    EXPECT_EQ(playerProfile::BattleRewardAmount(c.itemId, c.amount), c.paid);
}

INSTANTIATE_TEST_SUITE_P(Items, BattleRewardAmount,
                         testing::Values(RewardCase{playerProfile::ITEM_COIND, 0, 0},
                                         RewardCase{playerProfile::ITEM_COIND, 1, 5},
                                         RewardCase{playerProfile::ITEM_COIND, 15, 82},
                                         RewardCase{playerProfile::ITEM_COIND, 20, 110},
                                         RewardCase{playerProfile::ITEM_CASH, 15, 15},
                                         RewardCase{playerProfile::ITEM_BOOK, 3, 3}, RewardCase{8, 7, 7}));

}  // namespace
