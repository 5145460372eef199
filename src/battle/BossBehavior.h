// The boss: a single large enemy that seeks the nearest player unit or portal, strikes it on a fixed
// cooldown with its weapon or an area strike, and dies; its level multiplies its template's stats.
#pragma once

#include "battle/BattleLinks.h"
#include "catalogue/ArmyConfig.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"
#include "platform/physics/Layers.h"

namespace platform {
class Animator;
class Camera;
class NavMeshAgent;
class ParticleEffect;
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace platform

class AtkComponent;
class TheCommanderCtrl;

class BossBehavior : public platform::Component, public StrikeTarget, public AttackAnimListener {
  public:
    static constexpr float MIN_ATK_COUNTDOWN = 4.0f;  ///< seconds; no boss attacks more often once levelled
    static constexpr float REMOVE_DELAY = 1.6f;       ///< seconds from death to removal
    static constexpr float HIT_SLACK = 0.5f;  ///< world units a target may step past the range and count

    int mID = 0;                 ///< boss id, matched against the battle's boss; also its icon
    int mHP = 0;                 ///< hit points
    int mDame = 0;               ///< attack value of a strike
    int mDef = 0;                ///< taken off every hit received
    float mAtkSpd = 1.0f;        ///< attack-animation speed ("AtkSpd")
    float mAtkRange = 2.0f;      ///< world units; also the stopping distance
    float mMoveSpd = 2.0f;       ///< world units per second
    bool mIsDiscartAtk = false;  ///< kept for the templates; no rule reads it
    platform::Ref<platform::ui::Text> mLevelTxt;        ///< the level label
    platform::Ref<platform::NavMeshAgent> mNavAgent;    ///< sibling agent
    platform::Ref<platform::Animator> mAnimator;        ///< sibling animator
    platform::Ref<platform::GameObject> mTarget;        ///< the unit or portal targeted this frame, or none
    int mAtkType = 1;                                   ///< eTroopAtkType; no rule reads it
    int mAnimState = 0;                                 ///< CharactorAnimationState
    int mType = 1;                                      ///< the side (CharactorType); bosses fight for side 1
    platform::Ref<platform::ui::Slider> mHPBar;         ///< hit-point bar
    platform::Ref<TheCommanderCtrl> mCommander;         ///< kept for the accessors; no rule reads it
    bool mIsActiveAutoAtk = true;                       ///< the per-frame targeting and attack cycle runs
    platform::Ref<AtkComponent> mDameMaker;             ///< optional hit dealer given mDame by SetUpAttribute
    armyConfig::TroopAttribute mDefaltAttribute;        ///< the record of SetUpAttribute
    float ATK_COUNTDOWN = 2.0f;                         ///< seconds between attack starts
    float mAtkTimer = 0.0f;                             ///< seconds accumulated toward ATK_COUNTDOWN
    platform::Ref<platform::GameObject> mAtkComponent;  ///< the weapon object (an AtkComponent)
    platform::Ref<platform::ParticleEffect> mVFX_ATK;   ///< the strike's effect
    float mDelayVFXTime = 0.0f;                         ///< seconds from strike start to the effect
    int mLevel = 1;                                     ///< the level on the label
    bool mIsUseNewDameMaker = false;                    ///< strikes with an area strike instead of the weapon
    platform::Ref<platform::GameObject> mDameObj;       ///< centre of the area strike
    float mHitRangeDame = 0.0f;                         ///< world units; radius of the area strike
    float mDelayTimeDameMaker = 0.0f;                   ///< seconds from strike start to the area strike
    platform::LayerMask mCellLayer;                     ///< layers the area strike searches
    platform::Ref<platform::GameObject> mInforCanvas;   ///< the canvas of the bar and the label
    platform::Ref<platform::Camera> mMainCamera;        ///< found at start

    static void Describe(platform::FieldSet<BossBehavior>& f);

    /// Called once, right after the boss is created: level L multiplies the template's stats L − 1 times.
    void SetLevel(int level);
    /// A hit; the direction and the heavy flag change nothing on a boss.
    void OnTakeDame(int dame, platform::Vector3 direction, bool heavy);
    void Victory();
    void RemoveChar();
    /// The area strike.
    void UseNewTakeDame();
    void FindTarget();
    void SetAnimState(int state);

    // The attack state's hooks and the end of a hit reaction.
    void OnAtkAnimStart() override;
    void OnAtkAnimationDone() override;
    void OnTakeDameAnimDone() override;

    // As for units; no battle rule calls them.
    void SetUpAttribute(const armyConfig::TroopAttribute& attribute);
    void SetupLevel(int level);
    bool IsAlive() const { return mHP > 0; }
    void SetAutoAtk(bool isActive) { mIsActiveAutoAtk = isActive; }
    int GetAtkType() const { return mAtkType; }
    void SetAtkType(int type) { mAtkType = type; }
    TheCommanderCtrl* GetCommander() const;
    void SetCommander(TheCommanderCtrl* commander);
    int GetCharType() const { return mType; }

    /// One frame of the fight (the spawner system calls it in the update phase).
    void FrameUpdate(float deltaTime);
    /// Turns the bar and label to face the camera, after the frame's movement.
    void FaceLabelToCamera();

    // StrikeTarget: how units and weapons reach the boss.
    eStrikeKind GetStrikeKind() const override { return eStrikeKind::STRIKE_BOSS; }
    bool IsStrikeable() const override { return IsAlive(); }
    int GetStrikeSide() const override { return mType; }
    void OnStrike(int dame, platform::Vector3 direction, bool heavy) override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

  private:
    void AutoAtk(float deltaTime);
    void StartAttack();
    void ArmWeapon(bool live);
    void PlayAtkVFX();
    void Die();
    void SetAgentSpeed(float speed);
    void TriggerUnlessIn(const char* state);
    bool AgentUsable() const;
    platform::Vector3 TargetPosition() const;

    bool mRegistered = false;
    bool mRemoved = false;
};
