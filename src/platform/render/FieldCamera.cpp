// The battlefield camera.
#include "platform/render/FieldCamera.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Foremost.h"
#include "platform/fx/FieldRoles.h"
#include "platform/fx/Figure.h"
#include "platform/render/View.h"
#include "platform/ui/Screen.h"

namespace platform::render {
namespace {

// Keeps one focus point on the battlefield and derives the camera from it. On each LateUpdate,
// Follow eases the focus toward the front line and PlaceFollowedCamera then writes position and
// rotation to the Camera beside the registered CameraFollow. Pan and SnapToFrontLine change the
// same focus and place the camera at once. With no CameraFollow registered, the default settings
// still steer the focus, and Rig uses it when the scene has no main camera.
constexpr float DEFAULT_FIELD_OF_VIEW = 40.0f;  ///< degrees, vertical

using Foremost = platform::Foremost<FieldCamera::FOREMOST>;

/// Units of one side, or its structures when it has no unit out; nothing for a side the game never named.
Foremost ForemostOf(World& world, const std::string& tag, float sign) {
    // Units and structures are gathered in one pass, and the choice between them is made only at
    // the end. `sign` tells which way along the field counts as forward.
    Foremost units{.sign = sign};
    Foremost structures{.sign = sign};
    if (tag.empty()) return units;
    const FieldRoles& roles = FieldRoles::Global();
    world.ForEachWithTag(tag, [&units, &structures, &roles](GameObject& object) {
        const Figure* figure = object.GetComponent<Figure>();
        if (!figure) return;
        const Vector3 p = object.GetTransform().Position();
        if (roles.IsStructure(figure->mKind)) {
            structures.Offer(p);
        } else {
            units.Offer(p);
        }
    });
    return units.count > 0 ? units : structures;
}

}  // namespace

void CameraFollow::OnEnable() {
    GetWorld().System<FieldCamera>().Register(*this);
}

void CameraFollow::OnDisable() {
    if (FieldCamera* camera = GetWorld().FindSystem<FieldCamera>()) camera->Unregister(*this);
}

std::optional<Vector3> FrontLine(World& world) {
    const FieldRoles& roles = FieldRoles::Global();
    const Foremost player = ForemostOf(world, roles.playerTag, 1.0f);
    const Foremost enemy = ForemostOf(world, roles.enemyTag, -1.0f);
    const int count = player.count + enemy.count;
    if (count == 0) return std::nullopt;
    // Each side weighs the same however many units it has forward.
    if (player.count > 0 && enemy.count > 0) {
        // Averages the two sides' means: five player units around z = 20 and one enemy at z = 40
        // give 30, where a plain mean would give about 23.
        return (player.Sum() / static_cast<float>(player.count) +
                enemy.Sum() / static_cast<float>(enemy.count)) *
               0.5f;
    }
    return (player.Sum() + enemy.Sum()) / static_cast<float>(count);
}

FieldCamera::FieldCamera(World& world) : mWorld(world) {}

void FieldCamera::Unregister(CameraFollow& follow) {
    // Clears the settings only if they are still this component's, so disabling an older one
    // leaves its replacement in force.
    if (mSettings.Get() == &follow) mSettings.Reset();
}

const CameraFollow& FieldCamera::Settings() const {
    const CameraFollow* settings = mSettings.Get();
    return settings ? *settings : mDefaults;
}

void FieldCamera::OnPhase(Phase phase, World& world) {
    if (phase != Phase::LateUpdate) return;
    Follow(world.GetTime().UnscaledDeltaTime());
    PlaceFollowedCamera();
}

void FieldCamera::Follow(float realSeconds) {
    const CameraFollow& s = Settings();
    const std::optional<Vector3> front = FrontLine(mWorld);
    if (!front) return;
    // Sideways the focus goes only half as far as the front, within 6 units: a front at x = 20
    // gives 6.
    Vector3 target{std::clamp(front->x * 0.5f, -6.0f, 6.0f), 0.0f, std::clamp(front->z, s.mMinZ, s.mMaxZ)};
    // The first front line found is taken at once, even when following is off.
    if (!mSnapped) {
        mFocus = target;
        mSnapped = true;
        return;
    }
    const bool panning = mWorld.GetTime().UnscaledNow() - mLastPanAt < s.mResumeSeconds;
    if (!s.mFollow || panning) return;
    // The exponential makes the easing independent of frame rate: at a rate of 2.5, one step of
    // 0.1 s closes 22% of the gap, as do two of 0.05 s.
    const float share = 1.0f - std::exp(-std::max(0.0f, s.mEaseRate) * realSeconds);
    mFocus = Vector3::LerpUnclamped(mFocus, target, share);
}

void FieldCamera::SnapToFrontLine() {
    // Both fields are reset so that Follow takes its jump branch. With nobody on the field the
    // focus stays put.
    mSnapped = false;
    mLastPanAt = -1.0e9;
    Follow(0.0f);
    PlaceFollowedCamera();
}

void FieldCamera::Pan(float worldUnits) {
    const CameraFollow& s = Settings();
    mFocus.z = std::clamp(mFocus.z + worldUnits, s.mMinZ, s.mMaxZ);
    mLastPanAt = mWorld.GetTime().UnscaledNow();
    // Counts as having met the front, or the next Follow would jump and undo the drag.
    mSnapped = true;
    PlaceFollowedCamera();
}

void FieldCamera::PlaceFollowedCamera() {
    CameraFollow* settings = mSettings.Get();
    if (!settings) return;
    Camera* camera = settings->GetGameObject().GetComponent<Camera>();
    if (!camera) return;
    const CameraRig rig = View::LookingAt(mFocus, settings->mPitch, settings->mWidthAcross,
                                          camera->mFieldOfView, Screen::Size());
    Transform& t = camera->GetTransform();
    t.SetPosition(rig.position);
    t.SetRotation(rig.rotation);
}

CameraRig FieldCamera::Rig(Vector2 screenSize) const {
    if (Camera* main = Camera::Main(mWorld)) return main->Rig();
    const CameraFollow& s = Settings();
    return View::LookingAt(mFocus, s.mPitch, s.mWidthAcross, DEFAULT_FIELD_OF_VIEW, screenSize);
}

}  // namespace platform::render
