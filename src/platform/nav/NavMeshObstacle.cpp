// NavMeshObstacle: its editor-set fields and its footprint in world space.
#include "platform/nav/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace platform {

void NavMeshObstacle::Describe(FieldSet<NavMeshObstacle>& f) {
    f.Field("mShape", &NavMeshObstacle::mShape)
        .Field("mCenter", &NavMeshObstacle::mCenter)
        .Field("mSize", &NavMeshObstacle::mSize)
        .Field("mCarve", &NavMeshObstacle::mCarve);
}

NavObstacleShape NavMeshObstacle::WorldShape() const {
    const Transform& t = GetTransform();
    const Vector3 scale = t.LossyScale();
    const Vector3 forward = t.Forward();
    NavObstacleShape shape;
    shape.center = t.TransformPoint(mCenter);
    shape.size = {std::fabs(mSize.x * scale.x), std::fabs(mSize.y * scale.y), std::fabs(mSize.z * scale.z)};
    shape.kind = mShape;
    if (mShape == NavObstacleShape::Kind::Cylinder) {
        // A cylinder stays round: the wider of its two ground scales sets the diameter.
        shape.size.x = std::fabs(mSize.x) * std::max(std::fabs(scale.x), std::fabs(scale.z));
    } else {
        shape.yawDegrees = std::atan2(forward.x, forward.z) * RAD2DEG;
    }
    return shape;
}

}  // namespace platform
