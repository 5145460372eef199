// The battle camera that follows the front line.
#include "campaign/FrontLineCamera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "battle/BossBehavior.h"
#include "battle/CharSpawner.h"
#include "battle/CharactorBehavior.h"
#include "platform/core/Foremost.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Camera.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/Screen.h"

namespace {

using platform::GameObject;
using platform::Vector3;

using Foremost = platform::Foremost<FrontLineCamera::FOREMOST>;

bool IsLivingUnit(const GameObject& object) {
    if (const auto* unit = object.GetComponent<CharactorBehavior>()) return unit->IsAlive();
    if (const auto* boss = object.GetComponent<BossBehavior>()) return boss->IsAlive();
    return false;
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
    if (own.count > 0) fronts.player = own.Mean();
    if (foe.count > 0) fronts.enemy = foe.Mean();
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
    mFocus.z = std::clamp(mFocus.z + worldUnits, mMinZ, mMaxZ);
    mLastPanAt = GetWorld().GetTime().UnscaledNow();
    mSnapped = true;
    PlaceCamera();
}

void FrontLineCamera::Follow(float realSeconds) {
    const Fronts fronts = FrontsOf(GetWorld());
    std::optional<Vector3> front = Combined(fronts);
    if (!front) return;
    // While the armies are still far apart the player's own troops stay on the screen.
    if (fronts.player) front->z = std::min(front->z, fronts.player->z + mMaxLead);
    const Vector3 target{std::clamp(front->x * 0.5f, -mMaxSideways, mMaxSideways), 0.0f,
                         std::clamp(front->z, mMinZ, mMaxZ)};
    if (!mSnapped) {
        mFocus = target;
        mSnapped = true;
        return;
    }
    const bool dragged = GetWorld().GetTime().UnscaledNow() - mLastPanAt < mResumeSeconds;
    if (!mFollow || dragged) return;
    const float share = 1.0f - std::exp(-std::max(0.0f, mEaseRate) * realSeconds);
    mFocus = Vector3::LerpUnclamped(mFocus, target, share);
}

void FrontLineCamera::PlaceCamera() {
    // Until there is something to look at, the camera keeps the scene's pose.
    if (!mSnapped) return;
    const auto* camera = GetGameObject().GetComponent<platform::Camera>();
    if (!camera) return;
    // Far enough back along the view that mWidthAcross world units fill the screen's width at the focus.
    const float pitch = mPitch * platform::DEG2RAD;
    const Vector3 forward{0.0f, -std::sin(pitch), std::cos(pitch)};
    const float tanHalf = std::tan(camera->mFieldOfView * platform::DEG2RAD * 0.5f);
    const float aspect = platform::CameraRig::Aspect(platform::Screen::Size());
    const float distance = mWidthAcross * 0.5f / std::max(1e-4f, tanHalf * aspect);
    platform::Transform& t = GetTransform();
    t.SetPosition(mFocus - forward * distance);
    t.SetRotation(platform::Quaternion::LookRotation(forward));
}
