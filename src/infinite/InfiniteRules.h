// The infinite mode's numbers: enemy group sizes, rank thresholds and picks, wave shapes, rewards, chest
// kinds, and the player's rolls, base troops and reinforcements, each drawn from the given random source.
#pragma once

#include <array>
#include <span>

#include "platform/io/Random.h"

namespace infiniteRules {

/// Enemy troop ids by rank, weakest first.
inline constexpr std::array<int, 4> ENEMY_RANK_1{100, 101, 102, 200};
inline constexpr std::array<int, 5> ENEMY_RANK_2{300, 103, 202, 201, 301};
inline constexpr std::array<int, 4> ENEMY_RANK_3{104, 203, 302, 303};

inline constexpr int LEVEL_CYCLE = 36;  ///< levels after which the rank thresholds repeat

/// A uniform integer in [low, high], both included (low when high < low).
int Between(platform::Random& random, int low, int high);

/// Out of 100: a draw at or below `rank3` takes rank 3, else at or below `rank2` rank 2, else rank 1.
struct RankRates {
    int rank2 = 0;
    int rank3 = 0;
};
RankRates RankRatesFor(int level);

/// One enemy troop of a wave and the coins it adds to the level's reward.
struct EnemyPick {
    int troopId = 0;
    int level = 1;
    int rank = 1;
    int coins = 0;
};
/// The enemy troop lists by rank (index 0 is rank 1). A pick that falls on an empty list takes the
/// nearest rank below it that has troops, else the nearest above; with every list empty the troop id is -1.
using RankLists = std::array<std::span<const int>, 3>;
EnemyPick PickEnemy(platform::Random& random, int level, RankRates rates, const RankLists& lists);

/// A single-type wave places one pick's troop 2 × group times; a two-group wave picks afresh per troop.
enum class eWaveShape { SINGLE_TYPE, TWO_GROUPS };
eWaveShape DrawWaveShape(platform::Random& random);

inline constexpr int WAVE_BONUS_PER_LEVEL = 40;  ///< coins per level once a wave is fully placed

/// Enemy group size of the first level of a run (a wave is twice this).
int FirstGroupSize(platform::Random& random, int level);
/// Enemy group size of a later level, from the player's surviving troops.
int NextGroupSize(platform::Random& random, int level, int aliveTroops);
/// The same once its random part is drawn (`drawn` in [⌊level / 1.5⌋, that + 1]).
int NextGroupSizeFor(int level, int drawn, int aliveTroops);
/// The level's factor applied to a group size (1.3 at 10-20, 1.5 at 21-30, 2 from 31).
float LevelFactor(int level);
inline constexpr float EVERY_FIFTH_FACTOR = 1.35f;  ///< extra factor on multiples of 5
/// An integer times a factor, in single precision, truncated toward zero.
int Scaled(int value, float factor);

/// Infinity gems for a won level, from the player's total campaign stars.
int LevelGems(int level, int totalStars);

inline constexpr int CHEST_DROP_ABOVE = 45;  ///< a draw in [1, 100] above this wins without a chest
/// Kind of a dropped chest from a draw e in [1, 100]: 0 normal, 1 rare, 2 epic.
int ChestKindFor(int draw);
/// The coin and cash factors of a chest kind.
float ChestCoinFactor(int kind);
float ChestCashFactor(int kind);
struct ChestReward {
    int coins = 0;
    int cash = 0;
};
ChestReward DrawChestReward(platform::Random& random, int level, int kind);

/// A group of the player's troops: a roll, the base troops or a reinforcement.
struct TroopGroup {
    int troopId = 0;
    int level = 1;
    int count = 0;
};
/// The troop group of a roll at a level.
TroopGroup RollTroop(platform::Random& random, int level);
/// The reinforcement offered between levels.
TroopGroup DrawReinforcement(platform::Random& random, int level);
/// Base troops placed at a run's first level for the chosen troop id; `otherwise` for ids without a count.
int BaseTroopCount(int troopId, int otherwise);

}  // namespace infiniteRules
