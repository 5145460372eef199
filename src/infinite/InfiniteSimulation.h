// A run of the infinite mode played headless: the infinite scene loaded into a world of its own, the
// autopilot at the player's controls, fixed steps level after level, and each level's outcome.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "infinite/InfiniteAutopilot.h"

namespace infiniteSim {

struct SimOptions {
    int mLevels = 10;         ///< levels to win before the run stops
    int mStartLevel = 1;      ///< level the run starts at (its wave sized as a next level's)
    std::uint64_t mSeed = 1;  ///< seeds the game's shared random source
    InfiniteAutopilot::ePolicy mPolicy = InfiniteAutopilot::ePolicy::COMMANDER;
    float mMaxLevelSeconds = 900.0f;  ///< a level still running after this long is a lost one
};

struct LevelResult {
    int mLevel = 0;
    bool mWon = false;
    int mEnemies = 0;              ///< enemy troops placed in the level
    int mPeakUnits = 0;            ///< units of both sides on the field at once, at most
    int mSurvivors = 0;            ///< the player's troops alive at the end
    int mArmySize = 0;             ///< the player's troops on the field when the level started
    double mArmyPower = 0.0;       ///< their power then (infinitePower::SidePower)
    double mEnemyPower = 0.0;      ///< the power of every enemy troop the level placed, summed
    int mCoins = 0;                ///< coins the level-won screen offered (before a video)
    int mGems = 0;                 ///< infinity gems it offered
    double mGameSeconds = 0.0;     ///< from the start button to the level's end
    double mSlowestFrameMs = 0.0;  ///< processor milliseconds of the slowest frame of the level
    double mMeanFrameMs = 0.0;     ///< processor milliseconds of its frames on average
    double mMaxFrameMs = 0.0;  ///< processor milliseconds of its slowest frame, as the campaign sim says it
    double mP99FrameMs = 0.0;  ///< processor milliseconds of its 99th-percentile frame
    bool mTimeout = false;     ///< stopped by the cap of game seconds
};

struct SimResult {
    std::vector<LevelResult> mLevels;
    int mHighestLevel = 0;  ///< the highest level won in the run
    std::string mError;     ///< set when the run could not be played at all
};

/// Plays a run with the current profile, catalogues and preferences; every component type must be
/// registered (RegisterGameComponents). `onLevel` sees each level as it ends.
SimResult RunInfinite(const SimOptions& options, const std::function<void(const LevelResult&)>& onLevel = {});

/// {"level", "won", "enemies", "peak_units", "survivors", "army", "army_power", "enemy_power", "coins",
/// "gems", "game_seconds", "slowest_frame_ms", "mean_frame_ms", "max_frame_ms", "p99_frame_ms", "timeout"},
/// in that order.
nlohmann::ordered_json ToJson(const LevelResult& result);

}  // namespace infiniteSim
