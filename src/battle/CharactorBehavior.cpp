// One troop on the battlefield: set-up, targeting, the attack cycle, formations, hits, effects and its UI.
#include "battle/CharactorBehavior.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/AtkComponent.h"
#include "battle/BattleLinks.h"
#include "battle/BattleUnitSystem.h"
#include "battle/BoosterItemCtrl.h"
#include "battle/CharAtkAnimCtrl.h"
#include "battle/TheCommanderCtrl.h"
#include "platform/anim/Animator.h"
#include "platform/core/Prefetch.h"
#include "platform/core/World.h"
#include "platform/fx/AudioSource.h"
#include "platform/fx/Figure.h"
#include "platform/io/Random.h"
#include "platform/io/Resources.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "profile/PlayerProfile.h"

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

namespace {

/// The canvas width the bar formulas are written for.
constexpr float REFERENCE_WIDTH = 1080.0f;
// Vertical gaps shrink and grow with the screen height against this: a gap of 14 becomes 7 pixels
// on a screen 960 high.
constexpr float REFERENCE_HEIGHT = 1920.0f;
/// Canvas units between the top of the head and the hit-point bar, and from the bar's middle to the level
/// chip on its left end.
constexpr float BAR_GAP = 14.0f;
constexpr float LEVEL_CHIP_LEFT = 42.0f;
/// The level of every enemy formation bonus.
constexpr int ENEMY_FORM_LEVEL = 2;
/// Speed factors of the animator's "MoveSpd" and the agent.
constexpr float FORM_WALK_RATE = 2.0f;  ///< walking to a formation slot; also running while boosted
constexpr float BOOST_MOVE_RATE = 1.5f;
constexpr float BOOST_ATK_RATE = 1.25f;
constexpr float START_BOOST_ATK_RATE = 2.0f;  ///< a unit born during the boost

// The filter of the target search. A troop counts while it has hit points, and its answer is
// final; any other object must be a StrikeTarget that can be struck now. An object that is neither
// is passed over.
bool IsCandidate(GameObject& object) {
    if (const auto* unit = object.GetComponent<CharactorBehavior>()) return unit->mHP > 0;
    if (const auto* other = object.GetComponent<StrikeTarget>()) return other->IsStrikeable();
    return false;
}

/// Canvas units above the unit's feet at which its bar sits, by troop: tall riders and the behemoth
/// carry it higher.

/// Places a widget that is on show; a hidden one is placed the frame it shows, since nothing draws it.
void SetAnchored(const platform::Ref<GameObject>& object,
                 const platform::Ref<platform::ui::RectTransform>& rect, Vector2 position) {
    const GameObject* widget = object.Get();
    if (!widget || !widget->ActiveSelf()) return;
    if (auto* placement = rect.Get()) placement->mAnchoredPosition = position;
}

// BuildUI looks the placements up once and keeps them, so PlaceUI need not search components for
// every unit it places. A missing widget gives an empty handle, which SetAnchored accepts.
platform::Ref<platform::ui::RectTransform> PlacementOf(const platform::Ref<GameObject>& object) {
    GameObject* widget = object.Get();
    return widget ? widget->GetComponent<platform::ui::RectTransform>() : nullptr;
}

bool IsShown(const platform::Ref<GameObject>& object) {
    const GameObject* widget = object.Get();
    return widget && widget->ActiveSelf();
}

/// A UI element placed by canvas units from the bottom-left corner of its container.
void AnchorAtCorner(GameObject* object) {
    if (!object) return;
    if (auto* rect = object->GetComponent<platform::ui::RectTransform>()) {
        rect->mAnchorMin = {0.0f, 0.0f};
        rect->mAnchorMax = {0.0f, 0.0f};
    }
}

GameObject* ChildOf(GameObject* parent, const char* name) {
    if (!parent) return nullptr;
    platform::Transform* t = parent->GetTransform().Find(name);
    return t ? &t->GetGameObject() : nullptr;
}

}  // namespace

// Hit points, damage, defence, range and speeds are not among the described fields: they arrive
// through SetUpAttribute.
void CharactorBehavior::Describe(platform::FieldSet<CharactorBehavior>& f) {
    f.Field("mIsDiscartAtk", &CharactorBehavior::mIsDiscartAtk)
        .Field("mType", &CharactorBehavior::mType)
        .Field("mDameMaker", &CharactorBehavior::mDameMaker)
        .Field("mAtkComponent", &CharactorBehavior::mAtkComponent)
        .Field("mAtkSound", &CharactorBehavior::mAtkSound)
        .Field("mDieSound", &CharactorBehavior::mDieSound)
        .Field("mTroopId", &CharactorBehavior::mTroopId)
        .Field("ATK_COUNTDOWN", &CharactorBehavior::ATK_COUNTDOWN)
        .Field("mLevel", &CharactorBehavior::mLevel)
        .Field("mHumanHpBarPref", &CharactorBehavior::mHumanHpBarPref)
        .Field("mEnemyHpBarPref", &CharactorBehavior::mEnemyHpBarPref)
        .Field("mLvlTxtPref", &CharactorBehavior::mLvlTxtPref)
        .Field("mBufSpdPref", &CharactorBehavior::mBufSpdPref)
        .Field("mBufIgnoreDamePref", &CharactorBehavior::mBufIgnoreDamePref)
        .Field("mIsNeedUpdateUI", &CharactorBehavior::mIsNeedUpdateUI)
        .Field("mTurnOfDiscartTakeDame", &CharactorBehavior::mTurnOfDiscartTakeDame)
        .Field("mTurnOnGetHitEffect", &CharactorBehavior::mTurnOnGetHitEffect)
        .Field("mNumOfHitToOnEffect", &CharactorBehavior::mNumOfHitToOnEffect);
}

// ---- lifecycle ------------------------------------------------------------------------------------

void CharactorBehavior::Awake() {
    // A unit may lack any of these components. The handle then stays empty, and the code that uses
    // it tests it first.
    GameObject& self = GetGameObject();
    mNavAgent = self.GetComponent<platform::NavMeshAgent>();
    mAnimator = self.GetComponent<platform::Animator>();
    mOwnAudio = self.GetComponent<platform::AudioSource>();
    mAtkAnimCtrl = self.GetComponent<CharAtkAnimCtrl>();
}

void CharactorBehavior::OnEnable() {
    if (mRegistered) return;
    GetWorld().System<BattleUnitSystem>().AddUnit(*this);
    mRegistered = true;
}

void CharactorBehavior::OnDisable() {
    if (!mRegistered) return;
    // The system is asked for with FindSystem and tested, so a world that no longer has one is
    // tolerated. The flag is cleared either way, and a later OnEnable registers again.
    if (auto* system = GetWorld().FindSystem<BattleUnitSystem>()) system->RemoveUnit(*this);
    mRegistered = false;
}

// Takes up what was set before the unit started: range and speed go to the agent, and a formation
// command or speed boost given earlier takes effect here. A unit in form mode sets off for its
// slot with auto attack off; any other looks for a target at once.
void CharactorBehavior::Start() {
    platform::World& world = GetWorld();
    if (GameObject* player = world.Find("BattleAudioPlayer"))
        _SoundPlayer = player->GetComponent<platform::AudioSource>();
    if (GameObject* manager = world.Find("SoundPlayer")) {
        for (const auto& component : manager->Components()) {
            // The handle keeps the component, and the interface is reached again by a cast when
            // the volume is read. If several components implement it, the last one found is used.
            if (dynamic_cast<SoundVolumeSource*>(component.get())) mSoundMng = component.get();
        }
    }
    if (auto* agent = mNavAgent.Get()) {
        // The agent halts once its goal is within attack range. For a unit that starts in a
        // formation, WalkToFormSlot replaces both values a few lines below.
        agent->stoppingDistance = mAtkRange;
        agent->speed = mMoveSpd;
    }
    if (mIsNeedUpdateUI) BuildUI();
    if (mIsFormMode) {
        WalkToFormSlot();
    } else {
        mIsActiveAutoAtk = true;
        FindTarget();
    }
    // A unit born during the boost strikes at twice its speed, so 1.2 becomes 2.4. One boosted
    // later through ActiveAtkSpdBoot gets 1.25 times, which is 1.5.
    SetAnimFloat("AtkSpd", mIsActiveATKSPD ? mAtkSpd * START_BOOST_ATK_RATE : mAtkSpd);
    if (mIsActiveATKSPD) ShowIcon(mBufSpdIcon, true);
    if (auto* source = dynamic_cast<SoundVolumeSource*>(mSoundMng.Get()); source && mOwnAudio) {
        mOwnAudio->SetVolume(source->GetVolume() * 0.5f);
    }
}

void CharactorBehavior::OnDestroy() {
    // The widgets hang under the canvas and not under the unit, so they would stay on screen after
    // it. If RemoveChar has already destroyed them, the handles are empty and nothing happens.
    DestroyUI();
}

// ---- set-up ---------------------------------------------------------------------------------------

void CharactorBehavior::SetUpAttribute(const armyConfig::TroopAttribute& attribute) {
    mHP = attribute.mHp;
    mDame = attribute.mAtk;
    mDef = attribute.mDef;
    mAtkSpd = attribute.mAtkSpd;
    mAtkRange = attribute.mAtkRange;
    mMoveSpd = attribute.mMoveSpd;
    // ComputeFormBonus takes its percentages from this untouched copy, so a booster that raised
    // mDame does not raise the formation bonus as well.
    mDefaltAttribute = attribute;
    PushDameToDealers();
}

void CharactorBehavior::SetupLevel(int level) {
    mLevel = level;
    // The label may not exist yet. BuildUI calls this method again with the stored level once it
    // has made one.
    if (auto* label = mLevelTxt.Get()) label->mText = std::to_string(level);
}

void CharactorBehavior::SetCommander(TheCommanderCtrl* commander) {
    mCommander = commander;
}

TheCommanderCtrl* CharactorBehavior::GetCommander() const {
    return mCommander.Get();
}

// Each weapon keeps its own copy of the damage. Whoever changes mDame must call this afterwards,
// or the weapons go on striking with the old value.
void CharactorBehavior::PushDameToDealers() {
    if (auto* weapon = mDameMaker.Get()) weapon->mDame = mDame;
    if (GameObject* holder = mAtkComponent.Get()) {
        if (auto* weapon = holder->GetComponent<AtkComponent>()) weapon->mDame = mDame;
    }
    if (auto* special = GetGameObject().GetComponent<CharAtkAnimCtrl>()) special->mDame = mDame;
}

// ---- animation state ------------------------------------------------------------------------------

void CharactorBehavior::SetAnimState(int state) {
    platform::Animator* animator = mAnimator.Get();
    if (!animator) return;
    // The state is recorded at once, before the animator has made its transition. AutoAtk relies
    // on that to avoid starting the same strike again in the next frame. Without an animator the
    // state does not change at all.
    mAnimState = state;
    // An Idle or Run trigger that is still waiting could fire later and pull the unit out of the
    // state chosen now.
    animator->ResetTrigger("Idle");
    animator->ResetTrigger("Run");
    const auto setUnlessIn = [animator](const char* name) {
        // No trigger is set for a state that is already playing, since it would stay pending or
        // restart the clip. Victory and Def skip this test.
        if (!animator->IsName(name)) animator->SetTrigger(name);
    };
    switch (state) {
        case ANIME_STATE_IDLE:
            setUnlessIn("Idle");
            break;
        case ANIME_STATE_RUN:
            setUnlessIn("Run");
            break;
        case ANIME_STATE_ATK:
            setUnlessIn("Atk1");
            break;
        case ANIME_STATE_TAKE_DAME:
            setUnlessIn("TakeDame");
            break;
        case ANIME_STATE_DIE:
            setUnlessIn("Die");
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

void CharactorBehavior::SetAnimFloat(const char* name, float value) {
    if (auto* animator = mAnimator.Get()) animator->SetFloat(name, value);
}

// ---- targeting and the attack cycle ---------------------------------------------------------------

void CharactorBehavior::FindTarget() {
    // Last frame's target is most often this frame's too: the search starts from it, and a target kept
    // keeps its handle.
    const GameObject* last = mTarget.Get();
    const Vector3 position = GetTransform().Position();
    GameObject* nearest =
        platform::FindNearestWithTag(GetWorld(), EnemyTagOfSide(mType), position, IsCandidate, last);
    // A missing or disabled agent drops the target too, so a unit whose agent is off starts no
    // strike.
    if (!nearest || !AgentUsable()) {
        mTarget.Reset();
        return;
    }
    if (nearest != last) mTarget = nearest;
    // The goal is renewed on every call because the target moves. A unit holding a formation slot
    // also gets one, but its agent does not move it then.
    mNavAgent->SetDestination(nearest->GetTransform().Position());
}

bool CharactorBehavior::AgentUsable() const {
    const platform::NavMeshAgent* agent = mNavAgent.Get();
    return agent && agent->Enabled();
}

void CharactorBehavior::FrameUpdate(float deltaTime) {
    // A fallen unit remains for REMOVE_DELAY while its death plays, and must neither fight nor
    // arrive in that time.
    if (mHP <= 0) return;
    // WalkToFormSlot switches auto attack off and ArriveAtFormSlot switches it on again, so a
    // marching unit passes enemies without stopping to fight.
    if (mIsActiveAutoAtk) AutoAtk(deltaTime);
    if (!mIsFormMode || !mIsArrivingFormPos) return;
    // A command given earlier in this frame has not been planned yet: its remaining distance is old.
    const bool planned = GetWorld().GetTime().FrameCount() > mFormCommandFrame;
    // A command given in frame 100 is first checked for arrival in frame 101.
    if (planned && mNavAgent && mNavAgent->remainingDistance() <= FORM_ARRIVE_DISTANCE) ArriveAtFormSlot();
}

// Asks for the data of the unit's frame step to be brought into the cache early. It changes no
// state, so it bears on speed and not on results.
void CharactorBehavior::PrefetchFrame() const {
    platform::PrefetchForRead(&GetGameObject().GetTransform());
    // The two ends of the fields every frame reads.
    platform::PrefetchForRead(&mHP);
    platform::PrefetchForRead(&mNavAgent);
    platform::PrefetchForRead(mTarget.Address());
    platform::PrefetchForRead(mNavAgent.Address());
}

// One step of the fight: choose the target, advance the countdown, then strike, wait or run. The
// search comes first because the distance below is measured to the target it leaves behind. With
// no target the countdown still advances, but the unit keeps its current state.
void CharactorBehavior::AutoAtk(float deltaTime) {
    if (mHP <= 0) return;
    FindTarget();
    // Capping the timer at exactly ATK_COUNTDOWN is what makes the equality test below work on
    // floats. With a countdown of 1.5, a timer at 1.4 and a frame of 0.2, the result is 1.5 and
    // not 1.6. It also fills while the unit runs, so a rested unit can strike on arrival.
    if (ATK_COUNTDOWN > 0.0f) mAtkTimer = std::min(ATK_COUNTDOWN, mAtkTimer + deltaTime);
    GameObject* target = mTarget.Get();
    if (!target) return;
    const Vector3 targetPos = target->GetTransform().Position();
    if (Vector3::Distance(GetTransform().Position(), targetPos) <= mAtkRange) {
        // A strike or hit reaction has to play out first. OnAtkAnimationDone and
        // OnTakeDameAnimDone put the state back to idle, which lets the next strike begin.
        if (mAnimState == ANIME_STATE_ATK || mAnimState == ANIME_STATE_TAKE_DAME) return;
        // Without a countdown the length of the attack animation alone sets the pace.
        if (ATK_COUNTDOWN <= 0.0f) {
            StartAttack(targetPos);
        } else if (mAtkTimer == ATK_COUNTDOWN) {
            StartAttack(targetPos);
            mAtkTimer = 0.0f;
        } else if (mAnimState == ANIME_STATE_RUN) {
            SetAnimState(ANIME_STATE_IDLE);
        }
        return;
    }
    // A unit in form mode does not chase a target that is out of range. Testing the state means
    // speed and trigger are set once when the run begins, which also gives back the speed
    // StartAttack had set to 0.
    if (!mIsFormMode && mAnimState != ANIME_STATE_RUN && mAnimState != ANIME_STATE_TAKE_DAME) {
        float rate = 1.0f;
        // If boost and frost run together, the boost decides here: an mMoveSpd of 3 makes the
        // agent run at 6.
        if (mIsActiveATKSPD) {
            rate = FORM_WALK_RATE;
        } else if (mIsFrozenActive) {
            rate = FROZEN_RATE;
        }
        SetAgentSpeed(mMoveSpd * rate);
        SetAnimState(ANIME_STATE_RUN);
    }
}

void CharactorBehavior::StartAttack(const Vector3& targetPos) {
    // The unit stands still for the swing. AutoAtk restores the speed when it next has to run.
    SetAgentSpeed(0.0f);
    const Vector3 position = GetTransform().Position();
    // Turn on the ground only: a target standing higher or lower must not tip the unit over.
    const Vector3 lookAt{targetPos.x, position.y, targetPos.z};
    // A target on the same spot, or straight above it, leaves no direction to turn to, so the unit
    // keeps its facing.
    if ((lookAt - position).SqrMagnitude() > 1e-10f) GetTransform().LookAt(lookAt);
    SetAnimState(ANIME_STATE_ATK);
    // A melee unit sounds as the swing begins; a shooter's sound waits for the release in
    // OnAtkAnimationDone.
    if (!armyConfig::ShootsOnRelease(mAtkRange)) PlayOnBattleAudio(mAtkSound);
}

// Without a target this returns the world origin, which looks like a real position.
// IsTargetInHitRange is the call that tells the two apart.
Vector3 CharactorBehavior::TargetPosition() const {
    const GameObject* target = mTarget.Get();
    return target ? target->GetTransform().Position() : Vector3::Zero();
}

// The target may drift a little between the start and the end of a swing, so with a range of 2 a
// distance of 2 + HIT_SLACK still counts as a hit. Without a target the caller's targetPos keeps
// its value.
bool CharactorBehavior::IsTargetInHitRange(Vector3* targetPos) const {
    const GameObject* target = mTarget.Get();
    if (!target) return false;
    *targetPos = target->GetTransform().Position();
    return Vector3::Distance(GetTransform().Position(), *targetPos) - HIT_SLACK <= mAtkRange;
}

// The hits of these troops push nobody. ResolveHit passes a zero direction for them, which rules
// out the slide and, for ordinary hits, the whole reaction.
bool CharactorBehavior::IsNoPushTroop() const {
    switch (mTroopId) {
        case 1:
        case 4:
        case 101:
        case 104:
        case 201:
            return true;
        default:
            return false;
    }
}

// Opens the strike that OnAtkAnimationDone closes; the weapon stays active between the two calls.
void CharactorBehavior::OnAtkAnimStart() {
    if (auto* special = mAtkAnimCtrl.Get()) special->StartAtkAnim(TargetPosition());
    if (GameObject* holder = mAtkComponent.Get()) {
        if (auto* weapon = holder->GetComponent<AtkComponent>()) weapon->ActiveAtk(true);
    }
}

void CharactorBehavior::OnAtkAnimationDone() {
    // A unit killed mid-swing leaves the attack state for its death: that is no release, and its shot
    // (an arrow, an orb, a shell) neither sounds, nor flies, nor lands.
    const bool alive = mHP > 0;
    if (alive && armyConfig::ShootsOnRelease(mAtkRange)) PlayOnBattleAudio(mAtkSound);
    Vector3 targetPos = TargetPosition();
    const bool inRange = alive && IsTargetInHitRange(&targetPos);
    if (auto* special = mAtkAnimCtrl.Get()) {
        if (alive) {
            special->StopAtkAnim(targetPos, inRange);
        } else {
            special->CancelAtkAnim();
        }
    }
    // Ranged shots always resolve; a melee swing resolves only if no hit reaction interrupted it.
    if (armyConfig::ShootsOnRelease(mAtkRange) || mAnimState == ANIME_STATE_ATK) {
        // inRange can be true only if mTarget named an object at the check above, which is what
        // permits the dereference.
        if (inRange) ResolveHit(*mTarget);
        mAnimState = ANIME_STATE_IDLE;
    }
    // This stands outside the tests above, so the weapon is switched off even when the unit died
    // or a hit reaction broke the swing.
    if (GameObject* holder = mAtkComponent.Get()) {
        if (auto* weapon = holder->GetComponent<AtkComponent>()) weapon->ActiveAtk(false);
    }
}

void CharactorBehavior::ResolveHit(GameObject& target) {
    // The direction runs from the target toward the attacker, and BeginHitReaction subtracts it,
    // so the target slides away from the blow.
    const Vector3 direction =
        IsNoPushTroop() ? Vector3::Zero() : GetTransform().Position() - target.GetTransform().Position();
    if (auto* unit = target.GetComponent<CharactorBehavior>()) {
        // The target may have fallen since the search picked it. A hit that leaves mHP at 0 runs
        // Die, so a fallen troop is not struck again.
        if (unit->mHP >= 1) unit->OnTakeDame(mDame, direction, mIsDiscartAtk);
        return;
    }
    if (auto* other = target.GetComponent<StrikeTarget>(); other && other->IsStrikeable()) {
        other->OnStrike(mDame, direction, false);
    }
}

void CharactorBehavior::OnTakeDameAnimDone() {
    mAnimState = ANIME_STATE_IDLE;
}

// ---- formations -----------------------------------------------------------------------------------

void CharactorBehavior::CommandDefend(float x, float y, float z, int indexInForm, int formId) {
    if (mHP <= 0) return;
    // The old bonus has to come off while mCurrentFormID still names the old formation, because
    // ResetFormBonus looks that id up for a CELL unit.
    if (mCurrentFormID != -1) ResetFormBonus();
    mCurrentFormID = formId;
    ApplyFormBonus();
    const Vector3 slot{x, y, z};
    if (Vector3::Distance(GetTransform().Position(), slot) <= FORM_ARRIVE_DISTANCE) return;
    mPosInForm = slot;
    mIndexInForm = indexInForm;
    mIsArrivingFormPos = true;
    mIsFormMode = true;
    WalkToFormSlot();
}

void CharactorBehavior::WalkToFormSlot() {
    mFormCommandFrame = GetWorld().GetTime().FrameCount();
    if (auto* agent = mNavAgent.Get()) {
        agent->SetDestination(mPosInForm);
        agent->stoppingDistance = FORM_ARRIVE_DISTANCE;
        // ArriveAtFormSlot turned both updates off, so a unit sent from one slot to another could
        // not move without this.
        agent->updatePosition = true;
        agent->updateRotation = true;
        // The agent and the walk animation below use the same factor, which keeps the steps in
        // time with the ground covered.
        agent->speed = mMoveSpd * FORM_WALK_RATE;
    }
    SetAnimFloat("MoveSpd", FORM_WALK_RATE);
    SetAnimState(ANIME_STATE_RUN);
    mIsActiveAutoAtk = false;
}

void CharactorBehavior::ArriveAtFormSlot() {
    mIsArrivingFormPos = false;
    SetAnimState(ANIME_STATE_IDLE);
    const Vector3 position = GetTransform().Position();
    if (auto* agent = mNavAgent.Get()) {
        agent->stoppingDistance = mAtkRange;
        // From here the agent only plans. FindTarget still gives it goals, but the unit stays at
        // its slot until CommandAtk or a new slot turns the updates on again.
        agent->updatePosition = false;
        agent->updateRotation = false;
        agent->speed = 0.0f;
        agent->SetNextPosition(position);
    }
    // CELL units look along +z and the other side along -z, so the two sides' formations look in
    // opposite directions.
    const float facing = mType == CELL ? 1.0f : -1.0f;
    GetTransform().LookAt(position + Vector3{0.0f, 0.0f, facing});
    mIsActiveAutoAtk = true;
    FindTarget();
}

void CharactorBehavior::CommandAtk() {
    if (!mIsFormMode) return;
    // This must come before the id is cleared, since ResetFormBonus reads it.
    ResetFormBonus();
    mCurrentFormID = -1;
    mIsFormMode = false;
    float rate = 1.0f;
    if (mIsFrozenActive) {
        rate = FROZEN_RATE;
    } else if (mIsActiveATKSPD) {
        rate = FORM_WALK_RATE;
    }
    if (auto* agent = mNavAgent.Get()) {
        agent->stoppingDistance = mAtkRange;
        agent->speed = mMoveSpd * rate;
        agent->updatePosition = true;
        agent->updateRotation = true;
        // The unit may have been pushed while the agent was not moving it. Telling the agent the
        // true position keeps it from resuming at a stale one.
        agent->SetNextPosition(GetTransform().Position());
    }
    SetAnimState(ANIME_STATE_RUN);
    SetAnimFloat("MoveSpd", rate);
    mIsActiveAutoAtk = true;
}

void CharactorBehavior::Victory() {
    SetAnimState(ANIME_STATE_VICTORY);
    if (auto* agent = mNavAgent.Get()) {
        agent->stoppingDistance = 0.0f;
        agent->speed = 0.0f;
        agent->updatePosition = false;
        agent->updateRotation = false;
    }
}

void CharactorBehavior::SetSoundVolume(float volume) {
    if (auto* source = mOwnAudio.Get()) source->SetVolume(volume * 0.5f);
}

void CharactorBehavior::SetAgentSpeed(float speed) {
    if (auto* agent = mNavAgent.Get()) agent->speed = speed;
}

void CharactorBehavior::PlayOnBattleAudio(const std::string& clip) {
    if (clip.empty()) return;
    if (auto* player = _SoundPlayer.Get()) player->PlayOneShot(clip);
}

// ---- hits, death and removal ----------------------------------------------------------------------

void CharactorBehavior::OnTakeDame(int dame, Vector3 direction, bool discartAtk) {
    // Immunity drops the whole hit: no damage, no push, and no step of the hit counter.
    if (mIsActiveIgnoreDame) return;
    ++mGetHitCounter;
    // At least 1 point gets through any defence. A hit of 10 against 4 costs 6 hit points, and
    // against 15 it costs 1.
    const int damage = std::max(1, dame - mDef);
    mHP = std::max(0, mHP - damage);
    if (auto* bar = mHPBar.Get()) bar->SetValue(static_cast<float>(mHP));

    // The push grows with the raw damage, before defence, within 1 to 6: a hit of 40 pushes no
    // further than a hit of 6.
    const float push = std::clamp(static_cast<float>(dame), 1.0f, 6.0f);
    const Vector3 unit = direction.Magnitude() > 1e-5f ? direction.Normalized() : Vector3::Zero();
    if (discartAtk && !mTurnOfDiscartTakeDame) {
        BeginHitReaction(unit, PUSH_HEAVY * push);
    } else if (mTurnOnGetHitEffect && mGetHitCounter >= mNumOfHitToOnEffect) {
        // The count starts over even when the reaction is cancelled below, so the next chance
        // comes only after mNumOfHitToOnEffect more hits.
        mGetHitCounter = 0;
        const int roll = platform::Random::Shared().Range(1, 10);
        const bool cancelled = roll > 6 || unit == Vector3::Zero() || mIsFormMode;
        if (!cancelled) BeginHitReaction(unit, PUSH_LIGHT * push);
    }
    if (mHP == 0) Die();
}

void CharactorBehavior::BeginHitReaction(Vector3 direction, float pushDistance) {
    SetAgentSpeed(0.0f);
    SetAnimState(ANIME_STATE_TAKE_DAME);
    // With no direction the unit still stops and flinches but does not slide.
    if (direction == Vector3::Zero()) return;
    GameObject& self = GetGameObject();
    const Vector3 position = GetTransform().Position();
    // With the unit at x = 2, a direction of -1 and a distance of 0.5, it ends at 2.5. The height
    // is then put back, so a push neither lifts nor sinks it.
    Vector3 to = position - direction * pushDistance;
    to.y = position.y;
    // A new push replaces one still sliding, so the two never pull the unit between them.
    platform::Tween::KillTweensOf(self);
    platform::Tween::MoveTo(self, to, PUSH_TIME, platform::Ease::OutQuad);
}

void CharactorBehavior::Die() {
    SetAnimState(ANIME_STATE_DIE);
    if (auto* agent = mNavAgent.Get()) agent->SetEnabled(false);
    // The commander hears of the death at once and not after the delay, so the unit leaves its
    // troop while the body is still visible.
    if (auto* commander = mCommander.Get()) {
        commander->TroopDie(&GetGameObject(), mIndexInForm);
        if (mType == VIRUS && mIsFormMode) commander->OnTroopDieWhenInForm();
    }
    Invoke(&CharactorBehavior::RemoveChar, REMOVE_DELAY);
    PlayOnBattleAudio(mDieSound);
}

void CharactorBehavior::RemoveChar() {
    // Keeps a second call from reporting the same death to the listener again.
    if (mRemoved) return;
    mRemoved = true;
    platform::World& world = GetWorld();
    if (world.Scenes().ActiveSceneName() == "InfinitiGameScene") {
        if (GameObject* manager = world.Find("GamePlayObjs/InfinitiGameMng")) {
            if (auto* listener = manager->GetComponent<TroopRemovalListener>()) {
                const Vector3 p = GetTransform().Position();
                listener->OnTroopDie(p.x, p.y, p.z, mType);
            }
        }
    }
    GetGameObject().SetActive(false);
    DestroyUI();
    world.Destroy(GetGameObject());
}

// ---- effects --------------------------------------------------------------------------------------

void CharactorBehavior::ActiveIgnoreDame() {
    mIsActiveIgnoreDame = true;
    ShowIcon(mIgnoreIcon, true);
    Invoke(&CharactorBehavior::DeActiveIgnoreDame, IGNORE_DAME_TIME);
}

void CharactorBehavior::DeActiveIgnoreDame() {
    mIsActiveIgnoreDame = false;
    ShowIcon(mIgnoreIcon, false);
}

void CharactorBehavior::ActiveFrozenEffect() {
    // Before Start the frost is simply not taken up, unlike the speed boost, whose flag is kept
    // for later.
    if (!Started() || !mAnimator) return;
    mIsFrozenActive = true;
    // The slowed rates are taken from mAtkSpd and mMoveSpd, which stay unchanged, so freezing a
    // unit again does not slow it further.
    SetAnimFloat("AtkSpd", mAtkSpd * FROZEN_RATE);
    SetAnimFloat("MoveSpd", FROZEN_RATE);
    SetAgentSpeed(mMoveSpd * FROZEN_RATE);
    Invoke(&CharactorBehavior::DeActiveFrozen, FROZEN_TIME);
}

void CharactorBehavior::DeActiveFrozen() {
    SetAnimFloat("AtkSpd", mAtkSpd);
    mIsFrozenActive = false;
    SetAnimFloat("MoveSpd", 1.0f);
    SetAgentSpeed(mMoveSpd);
}

void CharactorBehavior::ActiveAtkSpdBoot(bool isActive) {
    mIsActiveATKSPD = isActive;
    // A unit that has not started takes the flag up at its start.
    if (!Started() || !mAnimator) return;
    SetAnimFloat("AtkSpd", isActive ? mAtkSpd * BOOST_ATK_RATE : mAtkSpd);
    // In form mode the formation code decides how the unit moves, so the boost changes only its
    // attacks.
    if (!mIsFormMode) {
        SetAnimFloat("MoveSpd", isActive ? BOOST_MOVE_RATE : 1.0f);
        SetAgentSpeed(isActive ? mMoveSpd * BOOST_MOVE_RATE : mMoveSpd);
    }
    ShowIcon(mBufSpdIcon, isActive);
}

void CharactorBehavior::UpdateAtkSpd(float rate) {
    // Setting the agent's speed here would set a celebrating unit moving again.
    if (mAnimState == ANIME_STATE_VICTORY) return;
    SetAnimFloat("AtkSpd", mAtkSpd * rate);
    if (!mIsFormMode) {
        SetAnimFloat("MoveSpd", rate);
        SetAgentSpeed(mMoveSpd * rate);
    }
}

void CharactorBehavior::SetBooster(BoosterItemCtrl* booster) {
    mBooster = booster;
    if (!booster) return;
    // For most types the value is a fraction of the current figure: 0.25 on an mDame of 50 gives
    // 12.5, cut to 12, so 62 in all. BOOST_ARCHER_RANGE adds it as plain distance. A second
    // booster would build on the result of the first.
    const float v = booster->mBoostValue;
    switch (booster->mBoostType) {
        case BOOST_ATK:
            mDame += static_cast<int>(v * static_cast<float>(mDame));
            break;
        case BOOST_DEF:
            mDef += static_cast<int>(v * static_cast<float>(mDef));
            break;
        case BOOST_MOVE_SPD:
            mMoveSpd += v * mMoveSpd;
            break;
        case BOOST_ATK_SPD:
            mAtkSpd += v * mAtkSpd;
            break;
        case BOOST_ARCHER_ATK:
            if (mTroopId == 1) mDame += static_cast<int>(v * static_cast<float>(mDame));
            break;
        case BOOST_ARCHER_RANGE:
            if (mTroopId == 1) mAtkRange += v;
            break;
        default:
            break;
    }
    PushDameToDealers();
}

// Works out the bonus amounts without touching the unit. A CELL unit takes the formation's level
// from the player's profile, the other side uses ENEMY_FORM_LEVEL. If the formation or its level
// is not found it returns false and leaves out as it was.
bool CharactorBehavior::ComputeFormBonus(FormBonus& out) const {
    int level = ENEMY_FORM_LEVEL;
    if (mType == CELL) {
        const auto* entry =
            playerProfile::PlayerProfile::Instance().GetArmyProfile().GetFormDefineById(mCurrentFormID);
        if (!entry) return false;
        level = entry->FormLevel;
    }
    const auto* form = armyConfig::ArmyConfig::Instance().GetFormConfigById(mCurrentFormID);
    const auto* bonus = form ? form->GetAttributeByLevel(level) : nullptr;
    if (!bonus) return false;
    const armyConfig::TroopAttribute& base = mDefaltAttribute;
    // Whole-number bonuses lose their fraction: 15 percent of 50 is 7.5 and gives 7. Attack speed
    // keeps its fraction, and range is a flat amount, not a percentage.
    out.atk = static_cast<int>(static_cast<float>(bonus->mAtkBonus) / 100.0f * static_cast<float>(base.mAtk));
    out.def = static_cast<int>(static_cast<float>(bonus->mDefBonus) / 100.0f * static_cast<float>(base.mDef));
    out.atkSpd = base.mAtkSpd * static_cast<float>(bonus->mAtkSpdBonus) / 100.0f;
    out.range = bonus->mAtkRangeBonus;
    return true;
}

void CharactorBehavior::ApplyFormBonus() {
    // The flag keeps a bonus from being added twice, and -1 means the unit has no formation.
    if (mIsAppliedFormBonus || mCurrentFormID == -1) return;
    FormBonus bonus;
    if (!ComputeFormBonus(bonus)) return;
    mDame += bonus.atk;
    mDef += bonus.def;
    mSpeedBeforeBonus = mAtkSpd;
    mAtkSpd += bonus.atkSpd;
    mSpeedWithBonus = mAtkSpd;
    mRangeBeforeBonus = mAtkRange;
    mAtkRange += bonus.range;
    mRangeWithBonus = mAtkRange;
    // The amounts themselves are kept, so ResetFormBonus takes off what was added even if the
    // formation's level has changed since.
    mAppliedBonus = bonus;
    mIsAppliedFormBonus = true;
    SetAnimFloat("AtkSpd", mAtkSpd);
    if (auto* agent = mNavAgent.Get()) agent->stoppingDistance = mAtkRange;
    PushDameToDealers();
}

void CharactorBehavior::ResetFormBonus() {
    if (!mIsAppliedFormBonus) return;
    if (mType == CELL &&
        !playerProfile::PlayerProfile::Instance().GetArmyProfile().GetFormDefineById(mCurrentFormID)) {
        return;
    }
    const FormBonus& bonus = mAppliedBonus;
    mDame -= bonus.atk;
    mDef -= bonus.def;
    // Adding and taking back a float may leave a rounding crumb: an untouched value goes back exactly.
    mAtkSpd = mAtkSpd == mSpeedWithBonus ? mSpeedBeforeBonus : mAtkSpd - bonus.atkSpd;
    // A range of 5 raised by 1 and still 6 goes back to 5. If something added 2 meanwhile, it is
    // 8, and taking 1 off leaves 7, so the later gain survives.
    mAtkRange = mAtkRange == mRangeWithBonus ? mRangeBeforeBonus : mAtkRange - bonus.range;
    mAppliedBonus = {};
    mIsAppliedFormBonus = false;
    SetAnimFloat("AtkSpd", mAtkSpd);
    if (auto* agent = mNavAgent.Get()) agent->stoppingDistance = mAtkRange;
    PushDameToDealers();
}

// ---- hit-point bar, level label and icons ---------------------------------------------------------

void CharactorBehavior::BuildUI() {
    platform::World& world = GetWorld();
    GameObject* canvas = world.Find("MainUI");
    if (!canvas) canvas = world.Find("MainCanVas");
    // Without a canvas the unit fights on with no widgets, and mUIBuilt stays false.
    if (!canvas) return;
    mHpBarUINode = ChildOf(canvas, "CharHPBar");
    mLvlUINode = ChildOf(canvas, "CharLvls");
    if (mType == CELL) {
        mBuffSpdUINode = ChildOf(canvas, "BuffSpdUI");
        mBufIgnoreDameUINode = ChildOf(canvas, "BuffIgnoreDameUI");
    }
    const std::string& barTemplate = mType == CELL ? mHumanHpBarPref : mEnemyHpBarPref;
    if (GameObject* bar = MakeWidget(barTemplate, mHpBarUINode.Get())) {
        mHPBarObject = bar;
        mHPBar = bar->GetComponentInChildren<platform::ui::Slider>(true);
        if (auto* slider = mHPBar.Get()) {
            // The bar's maximum is the hit points at this moment, so PlaceUI counts the unit as
            // unhurt until it loses some.
            slider->SetMaxValue(static_cast<float>(mHP));
            slider->SetValue(static_cast<float>(mHP));
        }
    }
    if (GameObject* label = MakeWidget(mLvlTxtPref, mLvlUINode.Get())) {
        mLevelObject = label;
        mLevelTxt = label->GetComponentInChildren<platform::ui::Text>(true);
        SetupLevel(mLevel);
    }
    if (mType == CELL) {
        mBufSpdIcon = MakeWidget(mBufSpdPref, mBuffSpdUINode.Get());
        mIgnoreIcon = MakeWidget(mBufIgnoreDamePref, mBufIgnoreDameUINode.Get());
        ShowIcon(mBufSpdIcon, false);
        // Immunity may have been granted before the icon existed, so the icon starts from the
        // flag.
        ShowIcon(mIgnoreIcon, mIsActiveIgnoreDame);
    }
    mHPBarRect = PlacementOf(mHPBarObject);
    mLevelRect = PlacementOf(mLevelObject);
    mBufSpdRect = PlacementOf(mBufSpdIcon);
    mIgnoreRect = PlacementOf(mIgnoreIcon);
    mUIBuilt = true;
}

GameObject* CharactorBehavior::MakeWidget(const std::string& templatePath, GameObject* container) const {
    // A template path left empty or a container not found means no widget. Callers accept the
    // null.
    if (templatePath.empty() || !container) return nullptr;
    GameObject* widget = platform::Resources::Instantiate(templatePath, container);
    AnchorAtCorner(widget);
    return widget;
}

void CharactorBehavior::DestroyUI() {
    platform::World& world = GetWorld();
    // Emptying each handle lets this run twice, from RemoveChar and again from OnDestroy, without
    // destroying a widget a second time.
    for (platform::Ref<GameObject>* widget : {&mHPBarObject, &mLevelObject, &mBufSpdIcon, &mIgnoreIcon}) {
        if (GameObject* object = widget->Get()) world.Destroy(*object);
        widget->Reset();
    }
    mUIBuilt = false;
}

void CharactorBehavior::ShowIcon(const platform::Ref<GameObject>& icon, bool visible) {
    if (GameObject* object = icon.Get()) object->SetActive(visible);
}

void CharactorBehavior::PlaceUI(const Vector2& screenPoint, const Vector2& screenSize) {
    const float width = screenSize.x;
    const float height = screenSize.y;
    // Canvas units per screen pixel: a screen 540 wide gives 2. The same factor serves both axes.
    const float s = REFERENCE_WIDTH / width;
    // The formulas measure y upward from the bottom of the screen; screen points run downward.
    const float x = screenPoint.x;
    const float y = height - screenPoint.y;
    // On a 540 by 960 screen, the point (270, 400) gives y = 560 and barY = 567, so the bar lands
    // at canvas position (540, 1134).
    const float barY = y + BAR_GAP * height / REFERENCE_HEIGHT;
    // A unit at full health shows neither bar nor level chip, so a crowd is not hidden under them.
    const platform::ui::Slider* bar = mHPBar.Get();
    const bool hurt = bar && bar->Value() < bar->MaxValue();
    // Showing comes before placing, because SetAnchored skips hidden widgets; a bar that appears
    // now is placed in the same frame.
    ShowIcon(mHPBarObject, hurt);
    ShowIcon(mLevelObject, hurt);
    SetAnchored(mHPBarObject, mHPBarRect, {s * x, s * barY});
    // Dividing by s here cancels the factor outside, so the chip sits 42 canvas units left of the
    // bar's middle at any width: at 498 in the example.
    SetAnchored(mLevelObject, mLevelRect, {s * (x - LEVEL_CHIP_LEFT / s), s * barY});
    if (mType != CELL) return;
    // The boost icon ends 12 canvas units left of the middle and the immunity icon 60 right of
    // that: 528 and 588 in the example.
    const float iconX = x - LEVEL_CHIP_LEFT / s + 30.0f / s;
    const float iconY = s * (barY + 20.0f * height / REFERENCE_HEIGHT);
    SetAnchored(mBufSpdIcon, mBufSpdRect, {s * iconX, iconY});
    SetAnchored(mIgnoreIcon, mIgnoreRect, {s * (iconX + 60.0f / s), iconY});
}

bool CharactorBehavior::HasWidgetOnShow() const {
    const platform::ui::Slider* bar = mHPBar.Get();
    if (bar && bar->Value() < bar->MaxValue()) return true;  // the bar is about to show
    // A bar still on show counts even at full health, since PlaceUI has yet to hide it.
    return IsShown(mHPBarObject) || IsShown(mLevelObject) || IsShown(mBufSpdIcon) || IsShown(mIgnoreIcon);
}

const platform::Figure* CharactorBehavior::DrawnFigure() {
    // The figure is looked for on the unit first, then among its children, and kept. If none is
    // found the handle stays empty, and the next call searches again.
    if (const platform::Figure* kept = mFigure.Get()) return kept;
    GameObject& self = GetGameObject();
    platform::Figure* figure = self.GetComponent<platform::Figure>();
    if (!figure) figure = self.GetComponentInChildren<platform::Figure>();
    mFigure = figure;
    return figure;
}
