// A weapon of a unit or boss: contact hits through its trigger volume, or a delayed area hit.
#include "battle/AtkComponent.h"

#include <vector>

#include "battle/BattleLinks.h"
#include "battle/CharactorBehavior.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

// The quoted names are the keys under which the fields are known outside the class, so renaming a
// member need not change them. mStartAtk is not among them: it is running state that ActiveAtk
// sets.
void AtkComponent::Describe(platform::FieldSet<AtkComponent>& f) {
    f.Field("mType", &AtkComponent::mType)
        .Field("mDiscartAtk", &AtkComponent::mDiscartAtk)
        .Field("mTrailFVX", &AtkComponent::mTrailFVX)
        .Field("radius", &AtkComponent::radius)
        .Field("mEnemyLayer", &AtkComponent::mEnemyLayer)
        .Field("mIsDameOnce", &AtkComponent::mIsDameOnce)
        .Field("_delayTime", &AtkComponent::_delayTime)
        .Field("mDame", &AtkComponent::mDame);
}

void AtkComponent::Start() {
    ShowTrail(false);
}

void AtkComponent::ShowTrail(bool visible) {
    if (platform::GameObject* trail = mTrailFVX.Get()) trail->SetActive(visible);
}

// In contact mode this only switches the state that OnTriggerEnter tests. In area mode a start
// schedules OnCaculateDameOnce, and a later call with false hides the trail without cancelling it.
void AtkComponent::ActiveAtk(bool status) {
    mStartAtk = status;
    ShowTrail(status);
    if (mIsDameOnce && status) {
        // The area hit lands later even if the wielder is interrupted meanwhile.
        Invoke(&AtkComponent::OnCaculateDameOnce, _delayTime);
        // Keeps contact hits off in area mode, or a victim could be hit by touch and again by the
        // sphere. The trail stays visible until the strike ends.
        mStartAtk = false;
    }
}

// Points from the victim to the weapon, flat and not normalised: a weapon at (3, 1, 2) and a
// victim at (1, 0, 5) give (2, 0, -3).
platform::Vector3 AtkComponent::PushFrom(const platform::GameObject& victim) const {
    const platform::Vector3 weapon = GetTransform().Position();
    const platform::Vector3 v = victim.GetTransform().Position();
    return {weapon.x - v.x, 0.0f, weapon.z - v.z};
}

void AtkComponent::OnTriggerEnter(platform::Collider& other) {
    if (!mStartAtk) return;
    platform::GameObject& victim = other.GetGameObject();
    // A unit is settled here even when it is spared for being on the same side or out of HP;
    // StrikeTarget is then not looked up.
    if (auto* unit = victim.GetComponent<CharactorBehavior>()) {
        if (unit->mType != mType && unit->mHP > 0) unit->OnTakeDame(mDame, PushFrom(victim), mDiscartAtk);
        return;
    }
    auto* target = victim.GetComponent<StrikeTarget>();
    if (!target || !target->IsStrikeable()) return;
    // Towers carry no side: the layers decide which portals a weapon can touch.
    if (target->IsTower() || target->GetStrikeSide() != mType) {
        target->OnStrike(mDame, PushFrom(victim), mDiscartAtk);
    }
}

void AtkComponent::OnCaculateDameOnce() {
    std::vector<platform::Collider*> hits;
    // Searches around where the weapon is when the delay runs out, not where the strike began.
    GetWorld().System<platform::PhysicsSystem>().OverlapSphere(GetTransform().Position(), radius, mEnemyLayer,
                                                               hits);
    for (platform::Collider* collider : hits) {
        platform::GameObject& victim = collider->GetGameObject();
        if (auto* unit = victim.GetComponent<CharactorBehavior>()) {
            // No side test here, unlike contact hits: mEnemyLayer alone decides which units are
            // found.
            if (unit->mHP > 0) unit->OnTakeDame(mDame, PushFrom(victim), mDiscartAtk);
            continue;
        }
        auto* target = victim.GetComponent<StrikeTarget>();
        // Of the other targets only an opposing boss is hit; towers are passed over in area mode.
        if (target && target->IsBoss() && target->GetStrikeSide() != mType && target->IsStrikeable()) {
            target->OnStrike(mDame, PushFrom(victim), mDiscartAtk);
        }
    }
}
