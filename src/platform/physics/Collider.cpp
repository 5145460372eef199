// Colliders: their world shapes and their membership of the world's physics.
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform {

int Collider::Layer() const {
    return GetGameObject().Layer();
}

void Collider::OnEnable() {
    GetWorld().System<PhysicsSystem>().Add(*this);
}

void Collider::OnDisable() {
    // The world may be shutting down: never create the system just to leave it.
    if (PhysicsSystem* physics = GetWorld().FindSystem<PhysicsSystem>()) physics->Remove(*this);
}

WorldShape SphereCollider::ComputeWorldShape() const {
    const Transform& t = GetTransform();
    const Vector3 scale = t.LossyScale();
    const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    WorldShape shape;
    shape.kind = ShapeKind::Sphere;
    shape.sphere = {t.TransformPoint(mCenter), std::fabs(mRadius) * largest};
    return shape;
}

WorldShape BoxCollider::ComputeWorldShape() const {
    const Transform& t = GetTransform();
    const Vector3 scale = t.LossyScale();
    WorldShape shape;
    shape.kind = ShapeKind::Box;
    shape.box.center = t.TransformPoint(mCenter);
    shape.box.halfExtents = {std::fabs(mSize.x * scale.x) * 0.5f, std::fabs(mSize.y * scale.y) * 0.5f,
                             std::fabs(mSize.z * scale.z) * 0.5f};
    shape.box.rotation = t.Rotation();
    return shape;
}

}  // namespace platform
