// A whole campaign battle run headless: the battle scene loaded into a world of its own, the autopilot at the
// player's buttons, fixed steps until the end step or a cap of game seconds, and the outcome.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "campaign/BattleAutopilot.h"

namespace platform {
class World;
}

namespace campaignSim {

inline constexpr const char* BATTLE_SCENE = "GamePlaySence";

struct SimOptions {
    int mBattle = 1;
    std::uint64_t mSeed = 1;  ///< seeds the game's shared random source
    BattleAutopilot::ePolicy mPolicy = BattleAutopilot::ePolicy::COMMANDER;
    BattleAutopilot::eBoosterChoice mBooster = BattleAutopilot::eBoosterChoice::LOW;
    float mMaxGameSeconds = 600.0f;  ///< a battle still running after this long is a lost one
    /// After a victory: wait for the result popup, open its chest and claim the rewards, as a player does
    /// before going home (the profile gains the coins, cash and cards).
    bool mClaimRewards = false;
    /// Frames between two state hashes (HashBattleState), counted from the scene load; 0 for none.
    int mHashEvery = 0;
};

/// The battle's state hash after a frame.
struct FrameHash {
    long long mFrame = 0;  ///< frames from the scene load
    std::uint64_t mHash = 0;
};

/// A player portal as a battle ended: the troop it sent, at which level, how often.
struct FieldedPortal {
    int mTroopId = 0;
    int mLevel = 1;
    float mInterval = 0.0f;  ///< seconds between two units
    bool operator==(const FieldedPortal&) const = default;
};

struct SimResult {
    int mBattle = 0;
    bool mWon = false;
    int mStars = 0;             ///< 1 to 3 for a victory, 0 otherwise
    int mPlayerLosses = 0;      ///< the player's units that died
    int mEnemyKills = 0;        ///< enemy units that died
    double mGameSeconds = 0.0;  ///< from the battle button to the end step
    long long mFrames = 0;      ///< frames from the scene load to the end step
    double mWallSeconds = 0.0;  ///< real time the run took
    /// Processor milliseconds of the slowest battle frame and of the 99th-percentile one (frames stepped
    /// after the scene was built); like the wall seconds they vary with the machine.
    double mMaxFrameMilliseconds = 0.0;
    double mP99FrameMilliseconds = 0.0;
    bool mTimeout = false;           ///< stopped by the cap of game seconds
    std::string mError;              ///< set when the battle could not be played at all
    std::vector<FrameHash> mHashes;  ///< every SimOptions::mHashEvery frames, in frame order
    /// What the player's side fought with: every unlocked player portal at the end, in the army profile's
    /// portal order, and the formation the autopilot forms up in.
    std::vector<FieldedPortal> mPortals;
    int mFormation = -1;
};

/// Plays one battle with the current profile, catalogues and preferences; every component type must be
/// registered (RegisterGameComponents: the battle scene also carries the settings screen of its pause
/// popup). The profile changes as the battle's end says (a victory is
/// recorded and saved to the data folder in use).
SimResult RunBattle(const SimOptions& options);

/// The victory popup of a finished battle in `world`: waits for its chest, opens it and claims what it
/// holds, within `maxGameSeconds`; false when the popup never offered its claim.
bool ClaimVictoryRewards(platform::World& world, float maxGameSeconds);

/// {"battle", "won", "stars", "player_losses", "enemy_kills", "game_seconds", "frames", "wall_seconds",
/// "max_frame_ms", "p99_frame_ms", "timeout"}, in that order.
nlohmann::ordered_json ToJson(const SimResult& result);

/// {"battle", "frame", "hash"}: the hash as 16 hex digits.
nlohmann::ordered_json ToJson(int battle, const FrameHash& hash);

}  // namespace campaignSim
