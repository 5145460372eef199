// What an entry of a battle's reward list pays: the shown amount and the amount granted are the same.
#pragma once

namespace playerProfile {

/// A battle's coins are listed in the catalogue as a base amount and paid this many times over.
inline constexpr float COIN_REWARD_FACTOR = 5.5f;

/// The amount an entry of a battle's reward shows and pays: coins × COIN_REWARD_FACTOR in single precision,
/// truncated toward zero; every other item as listed.
int BattleRewardAmount(int itemId, int amount);

}  // namespace playerProfile
