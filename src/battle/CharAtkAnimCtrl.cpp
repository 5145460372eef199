// The special attacks of particular troop kinds, started and ended by the unit's attack state.
#include "battle/CharAtkAnimCtrl.h"

#include <vector>

#include "battle/CharactorBehavior.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/io/Resources.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/tween/Tween.h"

using platform::GameObject;
using platform::Vector3;

namespace {

/// Plays every particle effect of the object and its children.
void PlayEffects(GameObject& object) {
    for (auto* effect : object.GetComponentsInChildren<platform::ParticleEffect>(true)) effect->Play();
}

void StopEffects(GameObject& object) {
    for (auto* effect : object.GetComponentsInChildren<platform::ParticleEffect>(true)) effect->Stop();
}

}  // namespace

// mExploseVFX and mTarget are left out because they are filled in at run time: the first by
// ShellExplose, the second at each strike start and end.
void CharAtkAnimCtrl::Describe(platform::FieldSet<CharAtkAnimCtrl>& f) {
    f.Field("mParticleEffect", &CharAtkAnimCtrl::mParticleEffect)
        .Field("mPhysicObj", &CharAtkAnimCtrl::mPhysicObj)
        .Field("mAtkObjTemplate", &CharAtkAnimCtrl::mAtkObjTemplate)
        .Field("mSpawBulletPos", &CharAtkAnimCtrl::mSpawBulletPos)
        .Field("delayTimeFormAnimStart", &CharAtkAnimCtrl::delayTimeFormAnimStart)
        .Field("mDefine", &CharAtkAnimCtrl::mDefine)
        .Field("ExploseVFXTemplate", &CharAtkAnimCtrl::ExploseVFXTemplate)
        .Field("mHumanLayer", &CharAtkAnimCtrl::mHumanLayer)
        .Field("mEnemyLayer", &CharAtkAnimCtrl::mEnemyLayer)
        .Field("mDame", &CharAtkAnimCtrl::mDame)
        .Field("mTankChargingVfx", &CharAtkAnimCtrl::mTankChargingVfx)
        .Field("mTankFireVfx", &CharAtkAnimCtrl::mTankFireVfx)
        .Field("mHumanTankAtkPos", &CharAtkAnimCtrl::mHumanTankAtkPos)
        .Field("mTanksFirePos", &CharAtkAnimCtrl::mTanksFirePos)
        .Field("mTankChargingTime", &CharAtkAnimCtrl::mTankChargingTime)
        .Field("mOwlBattleAtkVFXList", &CharAtkAnimCtrl::mOwlBattleAtkVFXList);
}

// ---- strike start and end -------------------------------------------------------------------------

void CharAtkAnimCtrl::StartAtkAnim(Vector3 target) {
    // StopAtkAnim overwrites this with the position at the strike's end, and that later position
    // is the one arrows, orbs and shells fly to.
    mTarget = target;
    switch (mDefine) {
        case CHAR_HUMAN_DRAGON:
        case CHAR_ORC_DARKE_FLY:
            Invoke(&CharAtkAnimCtrl::PlayVFX, BREATH_DELAY);
            break;
        case CHAR_HUMAN_TANK:
            if (GameObject* charge = mTankChargingVfx.Get()) {
                charge->SetActive(true);
                PlayEffects(*charge);
            }
            // The blast runs on this timer alone: StopAtkAnim has no case for this kind, so
            // neither the end of the animation nor the target's range decides when it fires.
            // TankFire also switches the charge effect off again.
            Invoke(&CharAtkAnimCtrl::TankFire, mTankChargingTime);
            break;
        case CHAR_HUMAN_OWLBATTLE:
            // The sequence hits the points under mOwlBattleAtkVFXList and does not use the target
            // handed in.
            StartCoroutine(OwlBattleAtk());
            break;
        default:
            break;
    }
}

void CharAtkAnimCtrl::StopAtkAnim(Vector3 target, bool isInRange) {
    mTarget = target;
    switch (mDefine) {
        case CHAR_HUMAN_ARCHER:
            // The arrow, like the orb, deals no damage here: Fly only moves it and destroys it on
            // arrival. A target out of range therefore gets no picture either.
            if (isInRange && !mAtkObjTemplate.empty()) ShootArrow();
            break;
        case CHAR_HUMAN_MAGE:
            if (isInRange && !mAtkObjTemplate.empty()) ShootOrb();
            break;
        case CHAR_HUMAN_DRAGON:
        case CHAR_ORC_DARKE_FLY:
            if (auto* breath = mParticleEffect.Get()) breath->Stop();
            break;
        case CHAR_ORC_TANK:
            // The shell flies whether or not the target is still in range; its splash hits what is there.
            if (!mAtkObjTemplate.empty()) ShootShell();
            break;
        default:
            break;
    }
}

// Arrows, orbs and shells are created only in StopAtkAnim, so leaving early has no projectile to
// take back. The breath is the one effect here that plays until it is told to stop.
void CharAtkAnimCtrl::CancelAtkAnim() {
    if (mDefine != CHAR_HUMAN_DRAGON && mDefine != CHAR_ORC_DARKE_FLY) return;
    if (auto* breath = mParticleEffect.Get()) breath->Stop();
}

void CharAtkAnimCtrl::PlayVFX() {
    if (auto* breath = mParticleEffect.Get()) breath->Play();
}

// ---- projectiles ----------------------------------------------------------------------------------

Vector3 CharAtkAnimCtrl::LaunchPoint() const {
    const GameObject* spawn = mSpawBulletPos.Get();
    return spawn ? spawn->GetTransform().Position() : GetTransform().Position();
}

// Returns null when the template gives no object. Otherwise the caller must see to the
// projectile's end: Fly destroys arrows and orbs on arrival, and the shell goes when its flight
// completes.
GameObject* CharAtkAnimCtrl::MakeProjectile(Vector3 position) const {
    // The template keeps its own rotation; only its place is ours.
    GameObject* projectile = platform::Resources::Instantiate(mAtkObjTemplate);
    if (projectile) projectile->GetTransform().SetPosition(position);
    return projectile;
}

void CharAtkAnimCtrl::Fly(GameObject& projectile, Vector3 to, float seconds) {
    // The reference is checked on arrival because the projectile may already have been destroyed
    // during the flight. The callback captures no component, so it works even when the shooter is
    // gone by then.
    platform::Ref<GameObject> flying(&projectile);
    platform::Tween::MoveTo(projectile, to, seconds, platform::Ease::Linear).OnComplete([flying] {
        if (flying) platform::World::Current().Destroy(*flying);
    });
}

void CharAtkAnimCtrl::ShootArrow() {
    const Vector3 launch = LaunchPoint();
    GameObject* arrow = MakeProjectile(launch);
    if (!arrow) return;
    const Vector3 unit = GetTransform().Position();
    const Vector3 toTarget = mTarget - unit;
    // A target at the unit's own position gives no direction to look along. The limit is on the
    // squared length, so it means about 0.00001 world units; below it the arrow keeps the
    // template's rotation.
    if (toTarget.SqrMagnitude() > 1e-10f) {
        const Vector3 aim = platform::Quaternion::LookRotation(toTarget).EulerAngles();
        // The pitch is fixed at 90 degrees, so a height difference between unit and target does
        // not tilt the arrow; the heading comes from the direction.
        arrow->GetTransform().SetRotation(platform::Quaternion::Euler(90.0f, aim.y, aim.z));
    }
    // Time grows with distance, which keeps the speed constant at 50 world units per second: a
    // target 5 units away is reached in 5 / 10 * 0.2 = 0.1 seconds. The distance is measured from
    // the unit, not from the launch point.
    const float seconds = toTarget.Magnitude() / 10.0f * ARROW_TIME;
    // The launch height is kept as the end height, so the arrow flies level whatever the target's
    // height.
    Fly(*arrow, {mTarget.x, launch.y, mTarget.z}, seconds);
}

void CharAtkAnimCtrl::ShootOrb() {
    const Vector3 unit = GetTransform().Position();
    GameObject* orb = MakeProjectile(unit + Vector3{0.0f, ORB_HEIGHT, 0.0f});
    if (!orb) return;
    // Same rule as for the arrow but slower: 5 world units take 5 / 10 * 0.65 = 0.325 seconds.
    const float seconds = Vector3::Distance(unit, mTarget) / 10.0f * ORB_TIME;
    Fly(*orb, {mTarget.x, unit.y + ORB_HEIGHT, mTarget.z}, seconds);
}

void CharAtkAnimCtrl::ShootShell() {
    GameObject* shell = MakeProjectile(LaunchPoint());
    if (!shell) return;
    // The impact point is fixed at launch, one unit above the target position. The shell does not
    // follow a target that moves during the flight.
    const Vector3 impact = mTarget + Vector3{0.0f, 1.0f, 0.0f};
    platform::Ref<GameObject> flying(shell);
    // The unit can die while its shell is in the air. The landing then only removes the shell,
    // because the splash needs the unit's damage and layers.
    platform::Ref<CharAtkAnimCtrl> self(this);
    // The flight time is the same for every distance, so far shells fly faster: 10.4 world units
    // in 1.04 seconds is 10 units per second.
    platform::Tween::MoveTo(*shell, impact, SHELL_TIME, platform::Ease::Linear)
        .OnComplete([flying, self, impact] {
            if (!flying) return;
            if (self) {
                self->ShellExplose(*flying, impact);
            } else {
                platform::World::Current().Destroy(*flying);
            }
        });
}

void CharAtkAnimCtrl::ShellExplose(GameObject& shell, Vector3 impact) {
    // One explosion object serves all shells of this unit; a later shell moves it to the new
    // impact and plays it again. It is not parented to the unit, which is why OnDestroy removes
    // it.
    if (!mExploseVFX && !ExploseVFXTemplate.empty()) {
        mExploseVFX = platform::Resources::Instantiate(ExploseVFXTemplate);
    }
    if (GameObject* explosion = mExploseVFX.Get()) {
        explosion->GetTransform().SetPosition(impact);
        PlayEffects(*explosion);
    }
    GetWorld().Destroy(shell);
    HitUnitsAround(impact, SHELL_SPLASH, mHumanLayer, impact);
}

// ---- area strikes ---------------------------------------------------------------------------------

void CharAtkAnimCtrl::HitUnitsAround(Vector3 center, float reach, platform::LayerMask layers, Vector3 from) {
    std::vector<platform::Collider*> hits;
    GetWorld().System<platform::PhysicsSystem>().OverlapSphere(center, reach, layers, hits);
    for (platform::Collider* collider : hits) {
        auto* unit = collider->GetGameObject().GetComponent<CharactorBehavior>();
        // Colliders without a unit on their own object are passed over, and so are units already
        // at zero hit points, so a corpse is not hit again.
        if (!unit || unit->mHP <= 0) continue;
        // The direction points from the unit hit back toward the given origin and is not
        // normalised: origin (0, 0, 0) and a unit at (3, 0, 0) give (-3, 0, 0).
        unit->OnTakeDame(mDame, from - collider->GetGameObject().GetTransform().Position(), true);
    }
}

void CharAtkAnimCtrl::TankFire() {
    if (GameObject* blast = mTankFireVfx.Get()) {
        blast->SetActive(true);
        for (GameObject* part : blast->GetTransform().Children()) PlayEffects(*part);
        // The blast stays where it fired while the machine moves on.
        blast->GetTransform().SetParent(nullptr, true);
    }
    if (GameObject* charge = mTankChargingVfx.Get()) {
        StopEffects(*charge);
        charge->SetActive(false);
    }
    const GameObject* centre = mHumanTankAtkPos.Get();
    const Vector3 at = centre ? centre->GetTransform().Position() : GetTransform().Position();
    // The search is centred on the blast point, but the hit direction is taken from the machine
    // itself.
    HitUnitsAround(at, BLAST_RADIUS, mEnemyLayer, GetTransform().Position());
    Invoke(&CharAtkAnimCtrl::ReAttachTankFire, BLAST_REATTACH);
}

void CharAtkAnimCtrl::ReAttachTankFire() {
    GameObject* blast = mTankFireVfx.Get();
    if (!blast) return;
    // The blast has to come back under the machine before its next use, otherwise it would play at
    // the old place. Setting the local position puts it on its usual spot wherever the machine has
    // moved or turned.
    blast->GetTransform().SetParent(&GetTransform(), false);
    blast->GetTransform().SetLocalPosition(BLAST_HOME);
}

platform::Routine CharAtkAnimCtrl::OwlBattleAtk() {
    co_await platform::WaitForSeconds{OWL_WINDUP};
    // The list and its child count are read again after every wait, since they can change or
    // vanish between steps. Three points strike at 0.65, 0.85 and 1.05 seconds.
    for (int i = 0;; ++i) {
        GameObject* list = mOwlBattleAtkVFXList.Get();
        if (!list || i >= list->GetTransform().ChildCount()) break;
        GameObject& point = list->GetTransform().GetChild(i)->GetGameObject();
        if (auto* effect = point.GetComponent<platform::ParticleEffect>()) effect->Play();
        const Vector3 at = point.GetTransform().Position();
        // Each point searches on its own, so a unit standing within reach of several points is hit
        // once for each of them.
        HitUnitsAround(at, OWL_RADIUS, mEnemyLayer, at);
        co_await platform::WaitForSeconds{OWL_STEP};
    }
}

void CharAtkAnimCtrl::OnDestroy() {
    // Effects that live outside the unit go with it.
    platform::World& world = GetWorld();
    if (GameObject* explosion = mExploseVFX.Get()) world.Destroy(*explosion);
    // A blast that is back under the unit is skipped here because it goes down with its parent.
    if (GameObject* blast = mTankFireVfx.Get(); blast && !blast->GetTransform().IsChildOf(GetTransform())) {
        world.Destroy(*blast);
    }
}
