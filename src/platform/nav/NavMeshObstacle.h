// NavMeshObstacle: a box or cylinder on the field that the navigation mesh leaves out.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"
#include "platform/nav/NavMesh.h"

namespace platform {

/// Read by the NavMeshSurface of the same scene when it builds; moving an obstacle afterwards changes
/// the mesh only at the surface's next BuildNavMesh.
class NavMeshObstacle : public Component {
  public:
    NavObstacleShape::Kind mShape = NavObstacleShape::Kind::Box;  ///< written as 0 (box) or 1 (cylinder)
    Vector3 mCenter;  ///< local offset of the shape's centre from the object
    Vector3 mSize{
        1, 1, 1};  ///< local units, scaled with the object: box extents; cylinder diameter (x), height (y)
    bool mCarve = true;  ///< false keeps the obstacle out of the mesh build

    static void Describe(FieldSet<NavMeshObstacle>& f);

    /// The shape in world space: the object's position, turn about the vertical axis and scale.
    NavObstacleShape WorldShape() const;
};

}  // namespace platform
