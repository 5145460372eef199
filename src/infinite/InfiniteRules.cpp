// The infinite mode's numbers: group sizes, ranks, waves, rewards, chests, rolls and reinforcements.
#include "infinite/InfiniteRules.h"

#include <algorithm>

namespace infiniteRules {

// Both ends are included. An empty range returns low without drawing, so the random source does
// not advance.
int Between(platform::Random& random, int low, int high) {
    if (high < low) return low;
    return random.Range(low, high + 1);
}

// The fraction is cut off, not rounded: 7 × 1.5 gives 10.
int Scaled(int value, float factor) {
    return static_cast<int>(static_cast<float>(value) * factor);
}

RankRates RankRatesFor(int level) {
    // The second modulo brings a negative level into 0 to LEVEL_CYCLE - 1 as well.
    const int c = ((level % LEVEL_CYCLE) + LEVEL_CYCLE) % LEVEL_CYCLE;
    if (c <= 10) return {2, 0};
    if (c <= 20) return {13, 3};
    if (c <= 30) return {20, 10};
    return {45, 20};
}

EnemyPick PickEnemy(platform::Random& random, int level, RankRates rates, const RankLists& lists) {
    static constexpr int COINS_PER_LEVEL[3] = {10, 15, 20};
    EnemyPick pick;
    pick.level = Between(random, 1, level / 30 + 1);
    const int d = Between(random, 1, 100);
    // The rates are cumulative bounds, tested from the rarest: with rank3 at 3 and rank2 at 13,
    // draws 1-3 give rank 3, 4-13 rank 2 and the rest rank 1.
    pick.rank = d <= rates.rank3 ? 3 : d <= rates.rank2 ? 2 : 1;
    pick.coins = COINS_PER_LEVEL[pick.rank - 1] * pick.level;
    int used = pick.rank - 1;
    // An empty list falls back to lower ranks first, then to higher ones; rank 2 with lists 1 and
    // 2 empty takes from list 3. Rank and coins stay as drawn, and the id is -1 if all three are
    // empty.
    for (int below = used; below >= 0 && lists[static_cast<std::size_t>(used)].empty(); --below) used = below;
    for (int above = pick.rank; above < 3 && lists[static_cast<std::size_t>(used)].empty(); ++above)
        used = above;
    const std::span<const int> list = lists[static_cast<std::size_t>(used)];
    pick.troopId =
        list.empty() ? -1
                     : list[static_cast<std::size_t>(Between(random, 0, static_cast<int>(list.size()) - 1))];
    return pick;
}

eWaveShape DrawWaveShape(platform::Random& random) {
    return Between(random, 0, 3) % 2 == 0 ? eWaveShape::SINGLE_TYPE : eWaveShape::TWO_GROUPS;
}

// At level 10 a third is 3, so the group has 9 to 12 troops.
int FirstGroupSize(platform::Random& random, int level) {
    const int third = level / 3;
    return Between(random, 0, third) + third + 6;
}

float LevelFactor(int level) {
    if (level >= 31) return 2.0f;
    if (level >= 21) return 1.5f;
    if (level >= 10) return 1.3f;
    return 1.0f;
}

int NextGroupSize(platform::Random& random, int level, int aliveTroops) {
    const int b = static_cast<int>(static_cast<float>(level) / 1.5f);
    return NextGroupSizeFor(level, Between(random, b, b + 1), aliveTroops);
}

// Grows with the player's surviving army. Level 12, drawn 8 and 60 alive: 8 + 6 + 6 = 20, surplus
// 60 - 40 = 20 adds 12, and 32 × 1.3 gives 41. Each step truncates, so their order affects the
// result.
int NextGroupSizeFor(int level, int drawn, int aliveTroops) {
    int group = drawn + level / 2 + 6;
    const int surplus = aliveTroops - 2 * group;
    if (surplus > 10) group += static_cast<int>(static_cast<float>(surplus) / 1.6f);
    group = Scaled(group, LevelFactor(level));
    if (level % 5 == 0) group = Scaled(group, EVERY_FIFTH_FACTOR);
    return group;
}

int LevelGems(int level, int totalStars) {
    // Integer steps: level 10 with 25 stars gives 10 × 3 / 2 = 15, then 5 gems. Level 1 without
    // stars comes to 0 and is raised to 1.
    const int halved = (level * (totalStars / 10 + 1)) / 2;
    return std::max(1, static_cast<int>(static_cast<float>(halved) / 3.0f));
}

int ChestKindFor(int draw) {
    if (draw <= 60) return 0;
    if (draw <= 90) return 1;
    return 2;
}

float ChestCoinFactor(int kind) {
    if (kind == 1) return 1.5f;
    if (kind == 2) return 2.5f;
    return 1.0f;
}

float ChestCashFactor(int kind) {
    if (kind == 1) return 1.3f;
    if (kind == 2) return 1.9f;
    return 1.0f;
}

ChestReward DrawChestReward(platform::Random& random, int level, int kind) {
    ChestReward reward;
    reward.coins = 3 * Between(random, 40 * level, 40 * level + 199);
    // At level 10 this is 60 to 66. A better chest scales the truncated value again: 41 becomes
    // 61, then 79 for kind 1.
    reward.cash = Scaled(Between(random, 4 * level, 4 * level + 4), 1.5f);
    if (kind == 1 || kind == 2) {
        reward.coins = Scaled(reward.coins, ChestCoinFactor(kind));
        reward.cash = Scaled(reward.cash, ChestCashFactor(kind));
    }
    return reward;
}

namespace {

/// A troop id from a draw in [1, 100] and the upper bounds of ids 2 and 3 (0 and 1 share the first 40).
int TroopIdFor(platform::Random& random, int upperOf2, int upperOf3) {
    // Bounds of 70 and 94 give id 2 in 30 of 100 draws, id 3 in 24 and id 4 in 6. Ids 0 and 1 take
    // a second draw, so the number of draws used varies.
    const int c = Between(random, 1, 100);
    if (c <= 40) return Between(random, 0, 1);
    if (c <= upperOf2) return 2;
    if (c <= upperOf3) return 3;
    return 4;
}

}  // namespace

TroopGroup RollTroop(platform::Random& random, int level) {
    TroopGroup group;
    const int n = Between(random, 1, std::min(level / 2, 7) + 2);
    // Twice the draw, kept within 3 to 15: at level 10 n is 1 to 7, so the count is 3 for n = 1
    // and otherwise even, up to 14.
    group.count = std::max(3, std::min(2 * n, 15));
    group.level = Between(random, 1, std::min(level / 30, 9) + 1);
    group.troopId = TroopIdFor(random, 70, 94);
    return group;
}

TroopGroup DrawReinforcement(platform::Random& random, int level) {
    TroopGroup group;
    group.troopId = TroopIdFor(random, 70, 90);
    // The inner max keeps the range valid at low levels: below level 8 it is 3 to 3, which gives 6
    // troops. The cap of 10 limits a reinforcement to 20.
    const int b = Between(random, 3, std::max(3, level / 4 + 2));
    group.count = 2 * std::min(b, 10);
    group.level = std::min(Between(random, 1, level / 25 + 1), 5);
    return group;
}

// Ids without a size of their own take the caller's value.
int BaseTroopCount(int troopId, int otherwise) {
    switch (troopId) {
        case 0:
        case 1:
            return 12;
        case 2:
            return 10;
        case 3:
            return 7;
        case 4:
            return 6;
        default:
            return otherwise;
    }
}

}  // namespace infiniteRules
