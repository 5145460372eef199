// Perspective projection between the screen and the world.
#include "platform/physics/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform {
namespace {

/// Depths this close to the camera's plane are held at this distance, so nothing divides by zero.
constexpr float MIN_DEPTH = 1e-6f;

float TanHalfFov(float fieldOfView) {
    return std::tan(std::clamp(fieldOfView, 1e-3f, 179.0f) * DEG2RAD * 0.5f);
}

/// Screen pixels to the lens's normalised plane: -1..1 left to right and bottom to top.
Vector2 ToNormalised(Vector2 screen, Vector2 size) {
    const float w = size.x > 0.0f ? size.x : 1.0f;
    const float h = size.y > 0.0f ? size.y : 1.0f;
    return {screen.x / w * 2.0f - 1.0f, 1.0f - screen.y / h * 2.0f};
}

}  // namespace

float CameraRig::Aspect(Vector2 screenSize) {
    return screenSize.x > 0.0f && screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
}

Ray CameraRig::ScreenPointToRay(Vector2 screen, Vector2 screenSize) const {
    const Vector2 n = ToNormalised(screen, screenSize);
    const float tanHalf = TanHalfFov(fieldOfView);
    // The point at unit depth in the camera's own space.
    const Vector3 local{n.x * tanHalf * Aspect(screenSize), n.y * tanHalf, 1.0f};
    const Vector3 through = rotation * local;
    return {position + through * nearClip, through.Normalized()};
}

Vector3 CameraRig::WorldToScreenPoint(Vector3 world, Vector2 screenSize) const {
    const Vector3 local = rotation.Inverse() * (world - position);
    const float depth = std::fabs(local.z) < MIN_DEPTH ? std::copysign(MIN_DEPTH, local.z) : local.z;
    const float tanHalf = TanHalfFov(fieldOfView);
    const float nx = local.x / (depth * tanHalf * Aspect(screenSize));
    const float ny = local.y / (depth * tanHalf);
    const float w = screenSize.x > 0.0f ? screenSize.x : 1.0f;
    const float h = screenSize.y > 0.0f ? screenSize.y : 1.0f;
    return {(nx + 1.0f) * 0.5f * w, (1.0f - ny) * 0.5f * h, local.z};
}

Vector3 CameraRig::ScreenToWorldPoint(Vector3 screen, Vector2 screenSize) const {
    const Vector2 n = ToNormalised({screen.x, screen.y}, screenSize);
    const float tanHalf = TanHalfFov(fieldOfView);
    const Vector3 local{n.x * tanHalf * Aspect(screenSize) * screen.z, n.y * tanHalf * screen.z, screen.z};
    return position + rotation * local;
}

CameraRig Camera::Rig() const {
    const Transform& t = GetTransform();
    return {t.Position(), t.Rotation(), mFieldOfView, mNearClipPlane, mFarClipPlane};
}

Camera* Camera::Main(World& world) {
    const PhysicsSystem* physics = world.FindSystem<PhysicsSystem>();
    return physics ? physics->MainCamera() : nullptr;
}

void Camera::OnEnable() {
    GetWorld().System<PhysicsSystem>().AddCamera(*this);
}

void Camera::OnDisable() {
    if (PhysicsSystem* physics = GetWorld().FindSystem<PhysicsSystem>()) physics->RemoveCamera(*this);
}

}  // namespace platform
