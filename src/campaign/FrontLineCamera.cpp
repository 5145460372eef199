// The battle camera: establishing view, battle view, the boss's entry, shake and drags.
#include "campaign/FrontLineCamera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "battle/BossBehavior.h"
#include "battle/CharSpawner.h"
#include "battle/CharactorBehavior.h"
#include "campaign/BattlefieldMng.h"
#include "platform/core/Foremost.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/fx/Figure.h"
#include "platform/io/Preferences.h"
#include "platform/physics/Camera.h"
#include "platform/services/DisplaySettings.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/Screen.h"

namespace {

using platform::GameObject;
using platform::Vector3;

using Foremost = platform::Foremost<FrontLineCamera::FOREMOST>;
using BattlefieldComponent::BattlefieldMng;

constexpr float PORTAL_BEHIND = 3.0f;  ///< world units of ground shown behind the player's portals
constexpr float PORTAL_HEIGHT = 5.0f;  ///< world units of an enemy portal shown whole under the top bar
constexpr float BOSS_AHEAD = 4.0f;     ///< world units the boss stands above the middle while shown
/// World units beyond the objective reach over which the view leans in, so it does not jump at the edge.
constexpr float OBJECTIVE_APPROACH = 8.0f;
/// World units: a unit further than this behind its side's foremost is a straggler the front leaves behind.
constexpr float STRAGGLER_REACH = 8.0f;

bool IsLivingUnit(const GameObject& object) {
    if (const auto* unit = object.GetComponent<CharactorBehavior>()) return unit->IsAlive();
    if (const auto* boss = object.GetComponent<BossBehavior>()) return boss->IsAlive();
    return false;
}

/// World units from the ground to the top of an object's figure; 0 without one.
float FigureHeight(const GameObject& object) {
    const auto* figure = object.GetComponent<platform::Figure>();
    if (!figure) figure = object.GetComponentInChildren<platform::Figure>();
    return figure ? figure->mHeight + figure->mHover : 0.0f;
}

struct SideOnField {
    Foremost units;
    Foremost portals;
};

SideOnField ForemostOf(platform::World& world, std::string_view tag, float sign) {
    SideOnField side{.units = {.sign = sign}, .portals = {.sign = sign}};
    world.ForEachWithTag(tag, [&side](GameObject& object) {
        const Vector3 p = object.GetTransform().Position();
        if (IsLivingUnit(object)) {
            side.units.Offer(p);
        } else if (object.GetComponent<CharSpawner>()) {
            side.portals.Offer(p);
        }
    });
    return side;
}

/// The z range of a side's portals; none without portals.
struct Span {
    float lo = 0.0f;
    float hi = 0.0f;
};
std::optional<Span> PortalSpan(platform::World& world, std::string_view tag) {
    std::optional<Span> span;
    world.ForEachWithTag(tag, [&span](GameObject& object) {
        if (!object.GetComponent<CharSpawner>()) return;
        const float z = object.GetTransform().Position().z;
        if (!span) span = Span{z, z};
        span->lo = std::min(span->lo, z);
        span->hi = std::max(span->hi, z);
    });
    return span;
}

battleFraming::Pose Eased(const battleFraming::Pose& from, const battleFraming::Pose& to, float share) {
    return {Vector3::LerpUnclamped(from.focus, to.focus, share), from.pitch + (to.pitch - from.pitch) * share,
            from.distance + (to.distance - from.distance) * share};
}

}  // namespace

FrontLineCamera::Fronts FrontLineCamera::FrontsOf(platform::World& world) {
    const SideOnField player = ForemostOf(world, CELL_TAG, 1.0f);
    const SideOnField enemy = ForemostOf(world, VIRUS_TAG, -1.0f);
    Fronts fronts;
    // Before anyone is out the player looks at the home portals.
    if (player.units.count == 0 && enemy.units.count == 0) {
        if (player.portals.count > 0) fronts.player = player.portals.Mean();
        if (enemy.portals.count > 0 && !fronts.player) fronts.enemy = enemy.portals.Mean();
        return fronts;
    }
    const Foremost& own = player.units.count > 0 ? player.units : player.portals;
    const Foremost& foe = enemy.units.count > 0 ? enemy.units : enemy.portals;
    if (own.count > 0) fronts.player = own.MeanWithin(STRAGGLER_REACH);
    if (foe.count > 0) fronts.enemy = foe.MeanWithin(STRAGGLER_REACH);
    return fronts;
}

std::optional<Vector3> FrontLineCamera::Combined(const Fronts& fronts) {
    // Each side weighs the same however many units it has forward.
    if (fronts.player && fronts.enemy) return (*fronts.player + *fronts.enemy) * 0.5f;
    return fronts.player ? fronts.player : fronts.enemy;
}

std::optional<Vector3> FrontLineCamera::FrontLine(platform::World& world) {
    return Combined(FrontsOf(world));
}

std::optional<Vector3> FrontLineCamera::EnemyFront(platform::World& world) {
    const SideOnField enemy = ForemostOf(world, VIRUS_TAG, -1.0f);
    const Foremost& foe = enemy.units.count > 0 ? enemy.units : enemy.portals;
    if (foe.count == 0) return std::nullopt;
    return foe.MeanWithin(STRAGGLER_REACH);
}

std::optional<Vector3> FrontLineCamera::FollowedFront(platform::World& world, float maxLead) {
    const Fronts fronts = FrontsOf(world);
    std::optional<Vector3> front = Combined(fronts);
    if (front && fronts.player) front->z = std::min(front->z, fronts.player->z + maxLead);
    return front;
}

battleFraming::Lens FrontLineCamera::CurrentLens() const {
    battleFraming::Lens lens;
    if (const auto* camera = GetGameObject().GetComponent<platform::Camera>()) {
        lens.fieldOfView = camera->mFieldOfView;
    }
    lens.aspect = platform::CameraRig::Aspect(platform::Screen::Size());
    lens.topClear = TOP_BAR_SHARE;
    lens.bottomClear = BOTTOM_BAR_SHARE;
    return lens;
}

void FrontLineCamera::Start() {
    auto& router = GetWorld().System<platform::ui::InputRouter>();
    platform::Ref<FrontLineCamera> self(this);
    mDragSubscription =
        router.onWorldPointerDrag.Subscribe([self](const platform::ui::PointerEventData& drag) {
            if (FrontLineCamera* camera = self.Get()) camera->OnDrag(drag);
        });
    mListening = true;
    Follow(0.0f);
    PlaceCamera();
}

void FrontLineCamera::OnDestroy() {
    if (!mListening) return;
    if (auto* router = GetWorld().FindSystem<platform::ui::InputRouter>()) {
        router->onWorldPointerDrag.Unsubscribe(mDragSubscription);
    }
    mListening = false;
}

void FrontLineCamera::LateUpdate() {
    Follow(GetWorld().GetTime().UnscaledDeltaTime());
    PlaceCamera();
}

void FrontLineCamera::OnDrag(const platform::ui::PointerEventData& drag) {
    const float width = std::max(1.0f, static_cast<float>(platform::Screen::Width()));
    Pan(drag.delta.y * mPanUnitsPerScreen / width);
}

void FrontLineCamera::Pan(float worldUnits) {
    mPose.focus.z = std::clamp(mPose.focus.z + worldUnits, mMinZ, mMaxZ);
    mLastPanAt = GetWorld().GetTime().UnscaledNow();
    mSnapped = true;
    PlaceCamera();
}

void FrontLineCamera::Shake(float strength) {
    if (platform::Preferences::GetInt(platform::services::CAMERA_SHAKE_PREFERENCE, 1) == 0) return;
    const double now = GetWorld().GetTime().UnscaledNow();
    const float left = mShakeStrength * std::max(0.0f, 1.0f - static_cast<float>(now - mShakeAt) /
                                                                  std::max(0.01f, mShakeSeconds));
    if (left > strength) return;
    mShakeStrength = std::clamp(strength, 0.0f, 1.0f);
    mShakeAt = now;
}

std::optional<battleFraming::Pose> FrontLineCamera::EstablishingTarget() const {
    platform::World& world = GetWorld();
    const std::optional<Span> own = PortalSpan(world, CELL_TAG);
    const std::optional<Span> foe = PortalSpan(world, VIRUS_TAG);
    if (!own || !foe) return std::nullopt;
    return battleFraming::Establishing(own->lo - PORTAL_BEHIND, foe->hi + PORTAL_HEIGHT, 0.0f,
                                       mEstablishPitch, CurrentLens());
}

std::optional<Vector3> FrontLineCamera::Objective(Vector3 front) const {
    // A little beyond the reach the view already starts to lean, so it has leaned when the objective
    // comes within reach.
    const float reach = mObjectiveReach + OBJECTIVE_APPROACH;
    const auto inReach = [front, reach](Vector3 p) { return p.z >= front.z && p.z - front.z <= reach; };
    // What the player is fighting for: the nearest open enemy portal or living boss ahead.
    std::optional<Vector3> target;
    GetWorld().ForEachWithTag(VIRUS_TAG, [&target, &inReach](GameObject& object) {
        const auto* portal = object.GetComponent<CharSpawner>();
        const auto* boss = object.GetComponent<BossBehavior>();
        const bool standing = (portal && portal->IsAlive()) || (boss && boss->IsAlive());
        const Vector3 p = object.GetTransform().Position();
        if (standing && inReach(p) && (!target || p.z < target->z)) target = p;
    });
    // The enemy's troops stand between the front and their portals, so framing the portal frames them
    // too; the enemy front is the objective itself only when it is the further of the two.
    const std::optional<Vector3> foe = EnemyFront(GetWorld());
    if (foe && inReach(*foe) && (!target || foe->z > target->z)) return foe;
    return target;
}

GameObject* FrontLineCamera::ArrivingBoss() {
    platform::World& world = GetWorld();
    GameObject* arrived = nullptr;
    world.ForEachWithTag(VIRUS_TAG, [this, &arrived](GameObject& object) {
        const auto* boss = object.GetComponent<BossBehavior>();
        if (!boss || !boss->IsAlive() || std::ranges::find(mSeenBosses, object.Id()) != mSeenBosses.end())
            return;
        mSeenBosses.push_back(object.Id());
        arrived = &object;
    });
    if (arrived) {
        mShownBoss.Reset(arrived);
        mBossShowUntil = world.GetTime().Now() + mBossShowSeconds;
        onBossEntered.Invoke(*arrived);
    }
    const GameObject* shown = mShownBoss.Get();
    const auto* boss = shown ? shown->GetComponent<BossBehavior>() : nullptr;
    if (!boss || !boss->IsAlive() || world.GetTime().Now() > mBossShowUntil) return nullptr;
    return mShownBoss.Get();
}

std::optional<battleFraming::Pose> FrontLineCamera::BattleTarget() {
    const battleFraming::BattleStyle style{
        .pitch = mPitch, .lowPitch = mLowPitch, .widthAcross = mWidthAcross, .wideWidth = mWideWidth};
    // While the armies are still far apart the player's own troops stay on the screen.
    const std::optional<Vector3> front = FollowedFront(GetWorld(), mMaxLead);
    std::optional<Vector3> aimed;
    if (front) {
        aimed = Vector3{std::clamp(front->x * 0.5f, -mMaxSideways, mMaxSideways), 0.0f,
                        std::clamp(front->z, mMinZ, mMaxZ)};
    }
    if (GameObject* boss = ArrivingBoss()) {
        const Vector3 at = boss->GetTransform().Position();
        // A boss arriving near the fighting is shown with the front line; one far off gets the view alone.
        if (aimed && at.z >= aimed->z && at.z - aimed->z <= mObjectiveReach) {
            battleFraming::BattleStyle tall = style;
            tall.objectiveHeight = std::max(style.objectiveHeight, FigureHeight(*boss));
            battleFraming::Pose pose = battleFraming::Battle({*aimed, at}, tall, CurrentLens());
            pose.focus.z = std::clamp(pose.focus.z, mMinZ, mMaxZ);
            return pose;
        }
        battleFraming::Pose pose =
            battleFraming::Battle({.front = at + Vector3{0.0f, 0.0f, -BOSS_AHEAD}, .objective = std::nullopt},
                                  style, CurrentLens());
        pose.focus.x = std::clamp(at.x * 0.5f, -mMaxSideways, mMaxSideways);
        return pose;
    }
    if (!aimed) return std::nullopt;
    const std::optional<Vector3> objective = Objective(*aimed);
    battleFraming::Pose pose = battleFraming::Battle({*aimed, objective}, style, CurrentLens());
    if (objective && objective->z - aimed->z > mObjectiveReach) {
        // Still on its way into reach: part of the lean, growing as it nears.
        const battleFraming::Pose upright =
            battleFraming::Battle({*aimed, std::nullopt}, style, CurrentLens());
        const float share = 1.0f - (objective->z - aimed->z - mObjectiveReach) / OBJECTIVE_APPROACH;
        pose = Eased(upright, pose, std::clamp(share, 0.0f, 1.0f));
    }
    pose.focus.z = std::clamp(pose.focus.z, mMinZ, mMaxZ);
    return pose;
}

std::optional<battleFraming::Pose> FrontLineCamera::Target() {
    const BattlefieldMng* battle = BattlefieldMng::Instance();
    mEstablishing = battle && battle->GetBattleStep() == BattlefieldMng::eBattleStep::BUILT;
    if (mEstablishing) {
        if (std::optional<battleFraming::Pose> wide = EstablishingTarget()) return wide;
    }
    return BattleTarget();
}

void FrontLineCamera::Follow(float realSeconds) {
    const std::optional<battleFraming::Pose> target = Target();
    if (!target) return;
    if (!mSnapped) {
        mPose = *target;
        mSnapped = true;
        return;
    }
    const bool dragged = GetWorld().GetTime().UnscaledNow() - mLastPanAt < mResumeSeconds;
    if (!mFollow || dragged) return;
    const float share = 1.0f - std::exp(-std::max(0.0f, mEaseRate) * realSeconds);
    mPose = Eased(mPose, *target, share);
}

Vector3 FrontLineCamera::ShakeOffset() const {
    const float age = static_cast<float>(GetWorld().GetTime().UnscaledNow() - mShakeAt);
    if (mShakeStrength <= 0.0f || age < 0.0f || age >= mShakeSeconds) return {};
    // A few fast, fading wobbles; worked from the time alone so the battle's random source is untouched.
    const float fade = 1.0f - age / mShakeSeconds;
    const float amount = mShakeUnits * mShakeStrength * fade * fade;
    return {amount * std::sin(age * 71.0f), amount * 0.6f * std::sin(age * 53.0f + 1.3f), 0.0f};
}

void FrontLineCamera::PlaceCamera() {
    // Until there is something to look at, the camera keeps the scene's pose.
    if (!mSnapped) return;
    if (!GetGameObject().GetComponent<platform::Camera>()) return;
    platform::Transform& t = GetTransform();
    t.SetPosition(battleFraming::CameraPosition(mPose) + ShakeOffset());
    t.SetRotation(battleFraming::CameraRotation(mPose));
}
