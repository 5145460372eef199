// The boss: levels, targeting, the cooldown attack cycle, weapon and area strikes, hits, death, victory.
#include "battle/BossBehavior.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/AtkComponent.h"
#include "battle/CharAtkAnimCtrl.h"
#include "battle/CharSpawnerLinks.h"
#include "battle/CharSpawnerSystem.h"
#include "battle/CharactorBehavior.h"
#include "battle/TheCommanderCtrl.h"
#include "features/DailyMission.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/io/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

using platform::GameObject;
using platform::Vector3;

namespace {

constexpr float HP_GROWTH = 1.25f;      ///< share of the hit points and attack added per level
constexpr float DEF_GROWTH = 0.95f;     ///< share of the defence added per level
constexpr float COUNTDOWN_STEP = 0.5f;  ///< seconds taken off the cooldown per level

/// A player unit alive, or a player portal still standing.
bool IsBossCandidate(GameObject& object) {
    // An object with a unit component is decided here by its hit points alone and never reaches
    // the portal test.
    if (const auto* unit = object.GetComponent<CharactorBehavior>()) return unit->mHP > 0;
    const auto* other = object.GetComponent<StrikeTarget>();
    return other && other->IsTower() && other->IsStrikeable();
}

// Adds `share` of the value to the value itself, with the added part cut to a whole number:
// Grown(101, 1.25) adds 126 and gives 227. Small values can stand still: Grown(1, 0.95) adds 0 and
// stays 1.
int Grown(int value, float share) {
    return value + static_cast<int>(share * static_cast<float>(value));
}

}  // namespace

void BossBehavior::Describe(platform::FieldSet<BossBehavior>& f) {
    f.Field("mID", &BossBehavior::mID)
        .Field("mHP", &BossBehavior::mHP)
        .Field("mDame", &BossBehavior::mDame)
        .Field("mDef", &BossBehavior::mDef)
        .Field("mAtkSpd", &BossBehavior::mAtkSpd)
        .Field("mAtkRange", &BossBehavior::mAtkRange)
        .Field("mMoveSpd", &BossBehavior::mMoveSpd)
        .Field("mIsDiscartAtk", &BossBehavior::mIsDiscartAtk)
        .Field("mLevelTxt", &BossBehavior::mLevelTxt)
        .Field("mType", &BossBehavior::mType)
        .Field("mHPBar", &BossBehavior::mHPBar)
        .Field("mDameMaker", &BossBehavior::mDameMaker)
        .Field("ATK_COUNTDOWN", &BossBehavior::ATK_COUNTDOWN)
        .Field("mAtkComponent", &BossBehavior::mAtkComponent)
        .Field("mVFX_ATK", &BossBehavior::mVFX_ATK)
        .Field("mDelayVFXTime", &BossBehavior::mDelayVFXTime)
        .Field("mIsUseNewDameMaker", &BossBehavior::mIsUseNewDameMaker)
        .Field("mDameObj", &BossBehavior::mDameObj)
        .Field("mHitRangeDame", &BossBehavior::mHitRangeDame)
        .Field("mDelayTimeDameMaker", &BossBehavior::mDelayTimeDameMaker)
        .Field("mCellLayer", &BossBehavior::mCellLayer)
        .Field("mInforCanvas", &BossBehavior::mInforCanvas);
}

// ---- lifecycle ------------------------------------------------------------------------------------

void BossBehavior::Awake() {
    GameObject& self = GetGameObject();
    mNavAgent = self.GetComponent<platform::NavMeshAgent>();
    mAnimator = self.GetComponent<platform::Animator>();
    // The weapon is solid only while it swings, so that every swing touches its victims afresh.
    ArmWeapon(false);
}

// `mRegistered` pairs each AddBoss with one RemoveBoss, however often the object is switched on
// and off.
void BossBehavior::OnEnable() {
    if (mRegistered) return;
    GetWorld().System<CharSpawnerSystem>().AddBoss(*this);
    mRegistered = true;
}

void BossBehavior::OnDisable() {
    if (!mRegistered) return;
    // The system is looked up and tested for null here, so disabling also works in a world that
    // has none.
    if (auto* system = GetWorld().FindSystem<CharSpawnerSystem>()) system->RemoveBoss(*this);
    mRegistered = false;
}

// Copies the boss's numbers into the agent, bar, animator and weapons. SetUpAttribute and SetLevel
// therefore have to come first: hit points or damage changed later do not reach the bar's maximum
// or these copies.
void BossBehavior::Start() {
    mMainCamera = platform::Camera::Main(GetWorld());
    if (auto* agent = mNavAgent.Get()) {
        // AutoAtk compares the remaining path with this distance, so the agent's stopping point
        // and the start of an attack both follow the attack range.
        agent->stoppingDistance = mAtkRange;
        agent->speed = mMoveSpd;
    }
    if (auto* bar = mHPBar.Get()) {
        bar->SetMaxValue(static_cast<float>(mHP));
        bar->SetValue(static_cast<float>(mHP));
    }
    // FrameUpdate does nothing until this is set, so the boss neither seeks nor strikes before
    // Start.
    mIsActiveAutoAtk = true;
    FindTarget();
    if (auto* animator = mAnimator.Get()) animator->SetFloat("AtkSpd", mAtkSpd);
    if (auto* special = GetGameObject().GetComponent<CharAtkAnimCtrl>()) special->mDame = mDame;
    if (GameObject* holder = mAtkComponent.Get()) {
        if (auto* weapon = holder->GetComponent<AtkComponent>()) weapon->mDame = mDame;
    }
}

// ---- set-up ---------------------------------------------------------------------------------------

void BossBehavior::SetLevel(int level) {
    // Growth compounds from the current values, one step for each level above 1: 100 hit points
    // become 225 at level 2 and 506 at level 3. A second call would grow the already grown values
    // again, so call it once, after SetUpAttribute.
    SetupLevel(level);
    for (int step = 1; step < level; ++step) {
        mHP = Grown(mHP, HP_GROWTH);
        mDame = Grown(mDame, HP_GROWTH);
        mDef = Grown(mDef, DEF_GROWTH);
        ATK_COUNTDOWN -= COUNTDOWN_STEP;
    }
    // Half a second per level would in time bring the cooldown to zero or below; the floor is
    // applied once, after all steps.
    ATK_COUNTDOWN = std::max(ATK_COUNTDOWN, MIN_ATK_COUNTDOWN);
}

void BossBehavior::SetupLevel(int level) {
    mLevel = level;
    if (auto* label = mLevelTxt.Get()) label->mText = std::to_string(level);
}

// Overwrites hit points, damage and defence outright, which discards any growth SetLevel has
// already applied. The cooldown is not part of the attribute and stays as it was.
void BossBehavior::SetUpAttribute(const armyConfig::TroopAttribute& attribute) {
    mHP = attribute.mHp;
    mDame = attribute.mAtk;
    mDef = attribute.mDef;
    mAtkSpd = attribute.mAtkSpd;
    mAtkRange = attribute.mAtkRange;
    mMoveSpd = attribute.mMoveSpd;
    mDefaltAttribute = attribute;
    if (auto* weapon = mDameMaker.Get()) weapon->mDame = mDame;
}

TheCommanderCtrl* BossBehavior::GetCommander() const {
    return mCommander.Get();
}

void BossBehavior::SetCommander(TheCommanderCtrl* commander) {
    mCommander = commander;
}

// ---- animation state ------------------------------------------------------------------------------

void BossBehavior::TriggerUnlessIn(const char* state) {
    // Uses `mAnimator` without a check, so call it only where the animator is known to exist, as
    // SetAnimState does. Skipping the trigger when the state already plays avoids asking for the
    // same state again.
    if (!mAnimator->IsName(state)) mAnimator->SetTrigger(state);
}

// Records the state, fires the matching trigger and sets the agent's speed where the state calls
// for it. Without an animator it returns first, and `mAnimState` keeps its old value.
void BossBehavior::SetAnimState(int state) {
    platform::Animator* animator = mAnimator.Get();
    if (!animator) return;
    mAnimState = state;
    switch (state) {
        case ANIME_STATE_IDLE:
            TriggerUnlessIn("Idle");
            // Standing still is done through speed alone; the destination remains set, and the run
            // state restores the speed.
            SetAgentSpeed(0.0f);
            break;
        case ANIME_STATE_RUN:
            SetAgentSpeed(mMoveSpd);
            TriggerUnlessIn("Run");
            break;
        case ANIME_STATE_ATK:
            // While the attack clip still plays, neither the trigger nor the speed is touched.
            if (animator->IsName("Atk1")) break;
            platform::log::Debug("CharactorAnimationState.ANIME_STATE_ATK");
            animator->SetTrigger("Atk1");
            SetAgentSpeed(0.0f);
            break;
        case ANIME_STATE_TAKE_DAME:
            TriggerUnlessIn("TakeDame");
            break;
        case ANIME_STATE_DIE:
            TriggerUnlessIn("Die");
            break;
        case ANIME_STATE_VICTORY:
            animator->SetTrigger("Victory");
            break;
        case ANIME_STATE_DEF:
            animator->SetTrigger("Def");
            break;
        default:
            break;
    }
}

void BossBehavior::SetAgentSpeed(float speed) {
    if (auto* agent = mNavAgent.Get()) agent->speed = speed;
}

bool BossBehavior::AgentUsable() const {
    const platform::NavMeshAgent* agent = mNavAgent.Get();
    return agent && agent->Enabled();
}

// ---- targeting and the attack cycle ---------------------------------------------------------------

void BossBehavior::FindTarget() {
    // Cleared first, so that every early return below leaves the boss without a target.
    mTarget.Reset();
    GameObject* nearest = platform::FindNearestWithTag(GetWorld(), EnemyTagOfSide(mType),
                                                       GetTransform().Position(), IsBossCandidate);
    // A target is stored only when the agent exists and is enabled. AutoAtk relies on this when it
    // uses the agent without a null check.
    if (!nearest || !AgentUsable()) {
        SetAnimState(ANIME_STATE_IDLE);
        return;
    }
    mTarget = nearest;
    mNavAgent->SetDestination(nearest->GetTransform().Position());
}

// Without a target this gives the world's origin, which is also a valid place, so callers that
// must tell the two apart test `mTarget` itself.
Vector3 BossBehavior::TargetPosition() const {
    const GameObject* target = mTarget.Get();
    return target ? target->GetTransform().Position() : Vector3::Zero();
}

void BossBehavior::FrameUpdate(float deltaTime) {
    if (mHP <= 0 || !mIsActiveAutoAtk) return;
    AutoAtk(deltaTime);
}

// One frame of the cycle: pick the nearest target afresh, advance the cooldown, then attack, wait
// or run depending on the path left.
void BossBehavior::AutoAtk(float deltaTime) {
    FindTarget();
    // The cap makes the exact comparison below work: with a cooldown of 3, a timer at 2.9 and a
    // frame of 0.2, min returns 3 itself, not 3.1. The timer also runs while there is no target or
    // a swing is under way.
    mAtkTimer = std::min(ATK_COUNTDOWN, mAtkTimer + deltaTime);
    if (!mTarget) return;
    const platform::NavMeshAgent* agent = mNavAgent.Get();
    if (agent->remainingDistance() <= agent->stoppingDistance) {
        // A swing or a stagger is left to finish; OnAtkAnimationDone or OnTakeDameAnimDone returns
        // the state to idle and so lets the cycle go on.
        if (mAnimState == ANIME_STATE_ATK || mAnimState == ANIME_STATE_TAKE_DAME) return;
        if (mAtkTimer == ATK_COUNTDOWN) {
            StartAttack();
            // The cooldown counts from the start of a swing, not from its end.
            mAtkTimer = 0.0f;
        } else if (mAnimState == ANIME_STATE_RUN) {
            // Arrived before the cooldown is over: the boss stands and waits.
            SetAnimState(ANIME_STATE_IDLE);
        }
        return;
    }
    // Only an idle boss sets off, so a target that walks out of range does not break off a swing
    // or a stagger.
    if (mAnimState == ANIME_STATE_IDLE) SetAnimState(ANIME_STATE_RUN);
}

void BossBehavior::StartAttack() {
    const Vector3 position = GetTransform().Position();
    const Vector3 target = TargetPosition();
    // Turn on the ground only: a target standing higher or lower must not tip the boss over.
    const Vector3 lookAt{target.x, position.y, target.z};
    // Standing on the target's spot leaves no direction to turn to; the limit is squared, so it
    // equals a distance of 0.00001.
    if ((lookAt - position).SqrMagnitude() > 1e-10f) GetTransform().LookAt(lookAt);
    SetAnimState(ANIME_STATE_ATK);
}

// ---- strikes --------------------------------------------------------------------------------------

void BossBehavior::ArmWeapon(bool live) {
    GameObject* holder = mAtkComponent.Get();
    if (!holder) return;
    for (platform::Collider* collider : holder->GetComponents<platform::Collider>())
        collider->SetEnabled(live);
    if (auto* weapon = holder->GetComponent<AtkComponent>()) weapon->ActiveAtk(live);
}

// A boss deals its damage in one of two ways: a delayed area hit around `mDameObj`, or a weapon
// armed until OnAtkAnimationDone. The effect is scheduled for both.
void BossBehavior::OnAtkAnimStart() {
    if (mIsUseNewDameMaker) {
        Invoke(&BossBehavior::UseNewTakeDame, mDelayTimeDameMaker);
    } else {
        ArmWeapon(true);
        if (auto* special = GetGameObject().GetComponent<CharAtkAnimCtrl>())
            special->StartAtkAnim(TargetPosition());
    }
    Invoke(&BossBehavior::PlayAtkVFX, mDelayVFXTime);
}

void BossBehavior::PlayAtkVFX() {
    // The boss may have died during the delay.
    if (mHP <= 0) return;
    if (auto* effect = mVFX_ATK.Get()) effect->Play();
}

// Hits living units whose colliders lie within `mHitRangeDame` on `mCellLayer`. The centre is
// `mDameObj`, or the boss itself if none is set; anything without a unit component, such as a
// portal, is passed over.
void BossBehavior::UseNewTakeDame() {
    const GameObject* centerObject = mDameObj.Get();
    const Vector3 center = centerObject ? centerObject->GetTransform().Position() : GetTransform().Position();
    std::vector<platform::Collider*> hits;
    GetWorld().System<platform::PhysicsSystem>().OverlapSphere(center, mHitRangeDame, mCellLayer, hits);
    for (platform::Collider* collider : hits) {
        GameObject& victim = collider->GetGameObject();
        auto* unit = victim.GetComponent<CharactorBehavior>();
        // The direction points from the victim towards the centre of the blow.
        if (unit && unit->mHP > 0) unit->OnTakeDame(mDame, center - victim.GetTransform().Position(), true);
    }
}

void BossBehavior::OnAtkAnimationDone() {
    const GameObject* target = mTarget.Get();
    const Vector3 targetPos = TargetPosition();
    // The target may have moved during the swing; it still counts as in range up to HIT_SLACK
    // beyond `mAtkRange`.
    const bool inRange =
        target && Vector3::Distance(GetTransform().Position(), targetPos) - HIT_SLACK <= mAtkRange;
    if (auto* special = GetGameObject().GetComponent<CharAtkAnimCtrl>())
        special->StopAtkAnim(targetPos, inRange);
    ArmWeapon(false);
    if (mAnimState == ANIME_STATE_ATK && target) platform::log::Debug("Atk Animation Done");
    // Set directly, without SetAnimState, so no trigger is fired and the speed stays 0; the next
    // AutoAtk decides between waiting, running and striking.
    mAnimState = ANIME_STATE_IDLE;
}

void BossBehavior::OnTakeDameAnimDone() {
    mAnimState = ANIME_STATE_IDLE;
}

// ---- hits, death, victory -------------------------------------------------------------------------

void BossBehavior::OnStrike(int dame, Vector3 direction, bool heavy) {
    OnTakeDame(dame, direction, heavy);
}

void BossBehavior::OnTakeDame(int dame, Vector3 direction, bool heavy) {
    (void)direction;
    (void)heavy;
    // Callers only hit a living boss; a second blow in the frame of its death changes nothing.
    if (mHP <= 0) return;
    // A blow costs at least 1 point: against a defence of 30, a hit of 50 takes 20 and a hit of 10
    // takes 1.
    const int damage = std::max(1, dame - mDef);
    // Stopping at 0 lets the test below catch every killing blow, and the guard above keeps Die
    // from running twice.
    mHP = std::max(0, mHP - damage);
    if (auto* bar = mHPBar.Get()) bar->SetValue(static_cast<float>(mHP));
    if (mHP == 0) Die();
}

void BossBehavior::Die() {
    SetAnimState(ANIME_STATE_DIE);
    ArmWeapon(false);
    // With the agent disabled, AgentUsable answers false, so a later FindTarget would find no
    // target.
    if (auto* agent = mNavAgent.Get()) agent->SetEnabled(false);
    // The body stays on the field for REMOVE_DELAY, while the listener and the daily mission below
    // hear of the death at once.
    Invoke(&BossBehavior::RemoveChar, REMOVE_DELAY);
    if (GameObject* manager = GetWorld().Find("BattlefieldMng")) {
        if (auto* battlefield = manager->GetComponent<SpawnerListener>()) battlefield->OnBossDie(mID);
    }
    GameFeatures::DailyMissionSystem::Instance().UpdateMissionProcess(GameFeatures::MISSION_KILL_BOSS, 1);
}

// Pins the boss where it stands: its destination becomes its own position, and the agent no longer
// moves or turns the transform.
void BossBehavior::Victory() {
    SetAnimState(ANIME_STATE_VICTORY);
    platform::NavMeshAgent* agent = mNavAgent.Get();
    if (!agent) return;
    agent->stoppingDistance = 0.0f;
    agent->SetDestination(GetTransform().Position());
    agent->updatePosition = false;
    agent->updateRotation = false;
}

void BossBehavior::RemoveChar() {
    // Repeated calls end here, so the object is destroyed once.
    if (mRemoved) return;
    mRemoved = true;
    platform::log::Debug("boss " + std::to_string(mID) + " removed");
    GetGameObject().SetActive(false);
    GetWorld().Destroy(GetGameObject());
}

// Uses the camera found in Start, so before that, or without a canvas, the label keeps its
// rotation.
void BossBehavior::FaceLabelToCamera() {
    GameObject* canvas = mInforCanvas.Get();
    const platform::Camera* camera = mMainCamera.Get();
    // Facing the way the camera looks keeps the label readable, never mirrored.
    if (canvas && camera) canvas->GetTransform().SetRotation(camera->GetTransform().Rotation());
}
