// The amounts a battle's reward list pays.
#include "profile/BattleReward.h"

#include "profile/Inventory.h"

namespace playerProfile {

int BattleRewardAmount(int itemId, int amount) {
    if (itemId != ITEM_COIND) return amount;
    return static_cast<int>(static_cast<float>(amount) * COIN_REWARD_FACTOR);
}

}  // namespace playerProfile
