// A stand-in for the player's hands in the infinite mode: chooses the base troop, rolls, takes the
// reinforcements, starts each level, forms up and attacks by a policy, taps the speed slider, opens chests
// and claims the rewards.
#pragma once

#include <string_view>

#include "platform/core/Registry.h"

class InfinitiGameMng;
class PlayerTroopMng;
namespace playerProfile {
class PlayerProfile;
}

/// Acts only through what the scene's controls do; headless runs (`ironvale sim --infinite`), benchmarks
/// and screenshots put it on any object of the infinite scene.
class InfiniteAutopilot : public platform::Component {
  public:
    enum class ePolicy {
        COMMANDER,  ///< holds formation until the wave is out and close, then attacks; taps, videos, chests
        /// Plays as a steady player: starts with its strongest base troop, re-rolls a roll worth less than
        /// an average one (with cash it can spare once the free rolls are used), takes every video and
        /// taps throughout. With a formation drilled far enough that its rear ranks strike over the front
        /// (FormationToHold) it holds that formation against the wave and charges only what stands off
        /// and shoots; without one it meets the wave's column well ahead of its line.
        STEADY,
        RUSH,  ///< attacks as soon as its troops stand; taps; no videos
        IDLE,  ///< starts each level and does nothing else
    };

    static constexpr float DECISION_STEP = 0.5f;     ///< game seconds between two looks at the field
    static constexpr float TAP_STEP = 0.25f;         ///< game seconds between two taps on the field
    static constexpr float ENGAGE_DISTANCE = 14.0f;  ///< world units: an enemy this near the line is met
    static constexpr float ATTACK_ADVANTAGE = 1.3f;  ///< own units per enemy that make it attack at once
    static constexpr int GOOD_ROLL = 6;              ///< a roll of fewer troops is rolled again while free
    static constexpr float MEET_DISTANCE = 28.0f;    ///< world units ahead of the line it meets the wave
    static constexpr int ROLL_CASH_RESERVE = 30;     ///< cash a steady player keeps beyond a paid roll
    static constexpr int MAX_PAID_ROLLS = 3;         ///< paid rolls a steady player makes at most per level
    /// World units of formation range bonus from which the rank behind the front strikes too (the ranks
    /// stand one unit apart): a line that fights two ranks deep is worth holding.
    static constexpr float HOLD_REACH = 1.0f;

    ePolicy mPolicy = ePolicy::COMMANDER;
    int mBaseTroopId = 0;  ///< base troop it chooses for a run (the steady player picks its own)

    /// "commander" (also "default"), "steady", "rush" or "idle"; false for any other name.
    static bool ParsePolicy(std::string_view name, ePolicy& out);

    /// The formation the steady player holds: of the player's formations whose bonus at their level
    /// reaches HOLD_REACH, the one at the highest level (the battle formation first among equals, then
    /// the lowest id); -1 when none reaches it.
    static int FormationToHold(const playerProfile::PlayerProfile& player);

    void Update() override;

  private:
    InfinitiGameMng* Mode();
    void Choose(InfinitiGameMng& mode);
    void Fight(InfinitiGameMng& mode, float dt);
    void AfterVictory();
    bool UseVideos() const { return mPolicy == ePolicy::COMMANDER || mPolicy == ePolicy::STEADY; }
    bool WantsAnotherRoll(const PlayerTroopMng& roster) const;
    /// The base troop whose group of level-1 troops is the strongest the roster's buttons offer.
    static int StrongestBaseTroop(const PlayerTroopMng& roster);
    void FightSteadily(InfinitiGameMng& mode);
    /// Holds mHoldForm; releases the army once the wave is out and its living troops are mostly ranged.
    void HoldSteadily(InfinitiGameMng& mode);
    float NearestEnemyAhead() const;

    platform::Ref<InfinitiGameMng> mMode;
    int mChosenRun = -1;          ///< run in which the base troop was chosen (by its restart count)
    int mLevelSeen = 0;           ///< level whose choosing it has handled
    bool mAttacked = false;       ///< the attack was ordered in this level
    int mHoldForm = -1;           ///< formation the steady player holds in this level; -1: it meets the wave
    float mSinceDecision = 0.0f;  ///< game seconds since the last look at the field
    float mSinceTap = 0.0f;       ///< game seconds since the last tap
    float mSinceFight = 0.0f;     ///< game seconds since the level started
};
