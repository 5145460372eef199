// A stand-in for the player's hands in a campaign battle: picks a booster, starts the battle, forms up and
// orders the attack by a policy, and uses the boosts and skills when they are ready.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Registry.h"

class GamePlay;
class TheCommanderCtrl;

/// Acts through the same operations the battle scene's buttons call, never through anything a player
/// could not do; headless runs (`ironvale sim`), benchmarks and screenshots put it on any object of the
/// battle scene.
class BattleAutopilot : public platform::Component {
  public:
    /// Which booster it picks: none, the free one, or the one behind a video.
    enum class eBoosterChoice { NONE, LOW, HIGH };
    /// How it plays once the battle runs.
    enum class ePolicy {
        COMMANDER,  ///< forms up while the enemy attacks, attacks once it has the numbers, uses everything
        RUSH,       ///< attacks at once and never forms up; uses boosts and skills
        IDLE,       ///< starts the battle and does nothing else
    };

    static constexpr float DECISION_STEP = 0.5f;        ///< game seconds between two looks at the field
    static constexpr float ATTACK_ADVANTAGE = 1.3f;     ///< own units per enemy unit that make it attack
    static constexpr float DEFEND_DISADVANTAGE = 1.0f;  ///< below this many own units per enemy it forms up
    static constexpr float ENEMY_NEAR_Z =
        60.0f;                                ///< world z past which an enemy unit is on the player's half
    static constexpr float ENGAGE_Z = 18.0f;  ///< world z of an enemy at the formation line
    static constexpr float GATHER_MARGIN = 10.0f;  ///< world units beyond the line worth gathering for
    static constexpr float VIDEO_WAIT = 3.0f;      ///< game seconds it waits for a video to be ready

    ePolicy mPolicy = ePolicy::COMMANDER;
    eBoosterChoice mBooster = eBoosterChoice::LOW;
    int mFormId = -1;  ///< formation it takes when it forms up; -1: the one the player chose for battle

    /// "commander" (also "default"), "rush" or "idle"; false for any other name.
    static bool ParsePolicy(std::string_view name, ePolicy& out);
    /// "none", "low" or "high"; false for any other name.
    static bool ParseBooster(std::string_view name, eBoosterChoice& out);

    bool BattleStarted() const { return mStarted; }
    /// The formation it forms up in: mFormId, or the player's choice for battle when that is -1.
    int FormationToTake() const;

    void Update() override;

  private:
    GamePlay* FindGamePlay();
    void BeforeBattle(GamePlay& gamePlay);
    bool ChooseBooster();
    void CloseSkillPopup();
    void Decide(GamePlay& gamePlay);
    void Command(GamePlay& gamePlay, TheCommanderCtrl& own);
    void UseBoosts(GamePlay& gamePlay) const;
    void UseSkills(GamePlay& gamePlay) const;
    bool EnemyFront(platform::Vector3* centre) const;

    platform::Ref<GamePlay> mGamePlay;  ///< the battle scene's controller, once found
    bool mStarted = false;
    bool mBoosterDone = false;
    bool mHighPressed = false;    ///< the high booster was pressed and its video asked for
    float mWaited = 0.0f;         ///< game seconds spent waiting for the booster's video
    float mSinceDecision = 0.0f;  ///< game seconds since the last look at the field
    float mInFormation = 0.0f;    ///< game seconds the side has stood in formation
};
