// Two armies on an open field, fought out headless: the balance check behind `ironvale duel`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace duel {

/// One group of an army: COUNT units of troop TROOP at level LEVEL.
struct ArmyGroup {
    int mTroopId = 0;
    int mLevel = 1;
    int mCount = 1;
};

struct DuelOptions {
    std::vector<ArmyGroup> mArmyA;  ///< side 0, at negative z
    std::vector<ArmyGroup> mArmyB;  ///< side 1, at positive z
    unsigned long long mSeed = 1;
    int mFormA = -1;             ///< formation side 0 takes before the fight; -1 none
    float mMaxSeconds = 300.0f;  ///< game seconds before the duel is called off
};

struct DuelResult {
    int mWinner = -1;  ///< 0 or 1; -1 when both or neither side is left
    int mSurvivorsA = 0;
    int mSurvivorsB = 0;
    double mGameSeconds = 0.0;
    long long mFrames = 0;
    int mUnplaced = 0;  ///< units left off the field's crowd after the first frame (0: every one walks)
};

/// Outcomes of one duel played over a range of seeds.
struct DuelTally {
    int mDuels = 0;
    int mWinsA = 0;
    int mWinsB = 0;
    int mDraws = 0;  ///< both sides fell, or time ran out with both standing
};

/// Reads "TROOP:LEVEL:COUNT[,TROOP:LEVEL:COUNT...]"; false with *error naming the bad part.
bool ParseArmy(std::string_view text, std::vector<ArmyGroup>& out, std::string* error);

/// Plays the duel in a world of its own. The catalogue must be loaded and the battle components
/// registered. None with *error for an unknown troop or level or a field that cannot be built.
std::optional<DuelResult> RunDuel(const DuelOptions& options, std::string* error);

/// Plays the duel once for every seed from `firstSeed` to `lastSeed` (the options' own seed is not used).
/// None with *error as RunDuel.
std::optional<DuelTally> RunDuelSeeds(DuelOptions options, unsigned long long firstSeed,
                                      unsigned long long lastSeed, std::string* error);

}  // namespace duel
