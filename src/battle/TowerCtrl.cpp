// A portal's tower: hit points, destruction and its hand-over to the managers, shots and explosions.
#include "battle/TowerCtrl.h"

#include <algorithm>
#include <vector>

#include "battle/CharSpawner.h"
#include "battle/CharSpawnerLinks.h"
#include "battle/CharSpawnerSystem.h"
#include "battle/CharactorBehavior.h"
#include "battle/TheCommanderCtrl.h"
#include "platform/core/World.h"
#include "platform/fx/AudioSource.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

using platform::GameObject;
using platform::Vector3;

// Gives a portal its hit points and a slow, delayed gun. FrameUpdate fills the reload, FindTarget
// picks a unit, Fire fixes the impact point, and Explose deals the damage there two seconds later.
// Strikes arrive through OnStrike and lower mHp until Destroyed informs the spawner, the
// battlefield and the commander, and schedules the switching off of the object. Both delayed steps
// are pending invokes, which Restart cancels before it restores the portal.
void TowerCtrl::Describe(platform::FieldSet<TowerCtrl>& f) {
    f.Field("mReloadSpeed", &TowerCtrl::mReloadSpeed)
        .Field("mRange", &TowerCtrl::mRange)
        .Field("mBullet", &TowerCtrl::mBullet)
        .Field("mFireVFX", &TowerCtrl::mFireVFX)
        .Field("mExploseVFX", &TowerCtrl::mExploseVFX)
        .Field("mSpawnLoadingBar", &TowerCtrl::mSpawnLoadingBar)
        .Field("mHPBar", &TowerCtrl::mHPBar)
        .Field("mCellLayer", &TowerCtrl::mCellLayer)
        .Field("mDame", &TowerCtrl::mDame)
        .Field("mHitRange", &TowerCtrl::mHitRange);
}

// ---- lifecycle ------------------------------------------------------------------------------------

void TowerCtrl::Awake() {
    // May stay null; IsAlive and Destroyed both work without a spawner.
    mSpawner = GetGameObject().GetComponent<CharSpawner>();
}

void TowerCtrl::OnEnable() {
    // The flag pairs each AddTower with one RemoveTower, even if enabling or disabling is reported
    // twice.
    if (mRegistered) return;
    GetWorld().System<CharSpawnerSystem>().AddTower(*this);
    mRegistered = true;
}

void TowerCtrl::OnDisable() {
    if (!mRegistered) return;
    // FindSystem may return null, and then there is nothing to leave. The flag is cleared in both
    // cases, so a later enable registers again.
    if (auto* system = GetWorld().FindSystem<CharSpawnerSystem>()) system->RemoveTower(*this);
    mRegistered = false;
}

void TowerCtrl::Start() {
    mHp = MAX_HP;
    if (auto* bar = mHPBar.Get()) {
        // The maximum is set first, so that the full value already lies within the bar's range.
        bar->SetMaxValue(static_cast<float>(MAX_HP));
        bar->SetValue(static_cast<float>(MAX_HP));
    }
    mStartGame = true;
}

void TowerCtrl::SetBattel(SpawnerListener* battlefield) {
    // The listener interface is not a component type, so it is cast across for the reference to
    // hold it, and Destroyed casts it back. A null or non-component listener leaves mBattlefield
    // empty, and no battlefield is told.
    mBattlefield = dynamic_cast<platform::Component*>(battlefield);
}

bool TowerCtrl::IsAlive() const {
    // The spawner's answer takes precedence and mIsAlive counts only without one. OnTakeDame tests
    // mIsAlive directly, so it does not depend on the spawner's state.
    if (const CharSpawner* spawner = mSpawner.Get()) return spawner->IsAlive();
    return mIsAlive;
}

void TowerCtrl::Restart() {
    // A removal or a shot still pending belongs to the battle before.
    CancelInvoke();
    // Undoes the change of effects made by Destroyed, which DisableObj may not have undone if its
    // invoke was just cancelled.
    ShowChild("SpawningVFX", true);
    PlayChild("Dead_VFX", false);
    mHp = MAX_HP;
    if (auto* bar = mHPBar.Get()) {
        bar->SetMaxValue(static_cast<float>(MAX_HP));
        bar->SetValue(static_cast<float>(MAX_HP));
    }
    mIsAlive = true;
}

// ---- hits and destruction -------------------------------------------------------------------------

void TowerCtrl::OnStrike(int dame, Vector3 direction, bool heavy) {
    (void)direction;
    (void)heavy;
    OnTakeDame(dame);
}

void TowerCtrl::OnTakeDame(int dame) {
    // Hits on a fallen portal are ignored, so Destroyed runs once until Restart raises the flag
    // again.
    if (!mIsAlive) return;
    // The floor at 0 makes the test for exactly 0 below reliable: 30 points minus a hit of 50
    // gives 0, not -20.
    mHp = std::max(0, mHp - dame);
    if (auto* bar = mHPBar.Get()) bar->SetValue(static_cast<float>(mHp));
    if (mHp == 0) Destroyed();
}

void TowerCtrl::Destroyed() {
    CharSpawner* spawner = mSpawner.Get();
    // The spawner is marked dead and mIsAlive lowered before the listeners are called, so they
    // meet a portal that has already fallen.
    if (spawner) spawner->SetDead();
    mIsAlive = false;
    ShowBar(mSpawnLoadingBar, false);
    ShowBar(mHPBar, false);
    if (auto* battlefield = dynamic_cast<SpawnerListener*>(mBattlefield.Get()))
        battlefield->OnSpawnerDie(spawner);
    if (spawner) {
        if (TheCommanderCtrl* commander = spawner->GetCommander()) commander->OnSpawnerDie();
    }
    ShowChild("SpawningVFX", false);
    PlayChild("Dead_VFX", true);
    // The wait leaves time for the death effect. It is also 0.1 seconds longer than EXPLOSE_DELAY,
    // so a shot fired just before the fall is due before the object is switched off.
    Invoke(&TowerCtrl::DisableObj, DISABLE_DELAY);
}

void TowerCtrl::DisableObj() {
    // The children are put back to their living look before the object goes inactive, so it does
    // not come back with the death effect showing.
    ShowChild("SpawningVFX", true);
    PlayChild("Dead_VFX", false);
    GetGameObject().SetActive(false);
}

void TowerCtrl::ShowChild(const char* name, bool visible) {
    if (platform::Transform* child = GetTransform().Find(name)) child->GetGameObject().SetActive(visible);
}

void TowerCtrl::PlayChild(const char* name, bool play) {
    platform::Transform* child = GetTransform().Find(name);
    if (!child) return;
    for (auto* effect : child->GetGameObject().GetComponentsInChildren<platform::ParticleEffect>(true)) {
        if (play) {
            effect->Play();
        } else {
            effect->Stop();
        }
    }
}

void TowerCtrl::ShowBar(const platform::Ref<platform::ui::Slider>& bar, bool visible) {
    if (auto* slider = bar.Get()) slider->GetGameObject().SetActive(visible);
}

// ---- firing ---------------------------------------------------------------------------------------

void TowerCtrl::FrameUpdate(float deltaTime) {
    if (!mStartGame || mHp <= 0) return;
    // Time is added only while the reload is short of mReloadSpeed. A shot sets it to 0 and drops
    // any overshoot: 3.02 of 3.0 seconds does not carry 0.02 over.
    if (mTimer >= mReloadSpeed) {
        // With no unit in range the reload stays full and the search goes on next frame.
        Vector3 target;
        if (FindTarget(&target)) {
            mTimer = 0.0f;
            Fire(target);
        }
    } else {
        mTimer += deltaTime;
    }
    if (auto* bar = mSpawnLoadingBar.Get()) {
        // A reload time of 0 would divide by zero, so the bar counts as full. The clamp below
        // hides the overshoot of the last frame.
        const float progress = mReloadSpeed > 0.0f ? mTimer / mReloadSpeed : 1.0f;
        bar->SetValue(std::clamp(progress, 0.0f, 1.0f));
    }
}

bool TowerCtrl::FindTarget(Vector3* targetPosition) const {
    // Nothing lies strictly closer than a range of 0: a portal without range never searches.
    if (mRange <= 0.0f) return false;
    struct Search {
        Vector3 from;
        float range = 0.0f;
        bool found = false;
        Vector3 at;
    } search{GetTransform().Position(), mRange, false, {}};
    GetWorld().ForEachWithTag(CELL_TAG, [&search](GameObject& object) {
        // The walk over tagged objects runs to its end, so later ones are skipped by this flag.
        // The target is the first living unit in range in walk order, not the nearest.
        if (search.found) return;
        const auto* unit = object.GetComponent<CharactorBehavior>();
        if (!unit || unit->mHP <= 0) return;
        const Vector3 p = object.GetTransform().Position();
        if (Vector3::Distance(search.from, p) >= search.range) return;
        search.found = true;
        search.at = p;
    });
    // The origin stands for "no target".
    if (!search.found || search.at == Vector3::Zero()) return false;
    *targetPosition = search.at;
    return true;
}

void TowerCtrl::Fire(Vector3 position) {
    if (auto* flash = mFireVFX.Get()) flash->Play();
    const GameObject* explosion = mExploseVFX.Get();
    // The height comes from the explosion object, not from the unit. A target at (4, 0, 7) and an
    // effect at height 0.5 give the impact point (4, 0.5, 7), which is also the centre of the
    // damage sphere.
    const float height = explosion ? explosion->GetTransform().Position().y : position.y;
    mImpactPoint = {position.x, height, position.z};
    PlaceExplosion();
    // The point is fixed now, so a unit that walks on can escape. mImpactPoint holds one shot at a
    // time, which needs a reload longer than EXPLOSE_DELAY, as with the default 3.0 against 2.0.
    Invoke(&TowerCtrl::Explose, EXPLOSE_DELAY);
}

void TowerCtrl::PlaceExplosion() {
    // The explosion rides on the portal, whose scale pulses with its boosts: it is put back on the
    // impact point when it goes off.
    if (GameObject* explosion = mExploseVFX.Get()) explosion->GetTransform().SetPosition(mImpactPoint);
}

void TowerCtrl::Explose() {
    PlaceExplosion();
    if (GameObject* explosion = mExploseVFX.Get()) {
        for (auto* effect : explosion->GetComponentsInChildren<platform::ParticleEffect>(true))
            effect->Play();
        if (auto* sound = explosion->GetComponent<platform::AudioSource>()) sound->Play();
    }
    CalculateDame();
}

void TowerCtrl::CalculateDame() {
    const Vector3 center = mImpactPoint;
    std::vector<platform::Collider*> hits;
    // The mask and the radius decide who is hit, so units that were not the target suffer as well.
    GetWorld().System<platform::PhysicsSystem>().OverlapSphere(center, mHitRange, mCellLayer, hits);
    for (platform::Collider* collider : hits) {
        GameObject& victim = collider->GetGameObject();
        auto* unit = victim.GetComponent<CharactorBehavior>();
        // Hit points are tested again because a unit can die between shot and blast. The vector
        // points from the victim to the impact: centre (4, 0, 7) and victim (5, 0, 7) give (-1, 0,
        // 0).
        if (unit && unit->mHP > 0) unit->OnTakeDame(mDame, center - victim.GetTransform().Position(), true);
    }
}
