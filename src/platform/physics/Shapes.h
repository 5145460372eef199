// World-space shapes of colliders (spheres, turned boxes), rays, bounds, and the overlap and ray tests.
#pragma once

#include <optional>

#include "platform/core/Math.h"

namespace platform {

/// A half-line from `origin` along `direction`.
struct Ray {
    Vector3 origin;
    Vector3 direction;  ///< any length; queries use it normalised

    Vector3 GetPoint(float distance) const { return origin + direction.Normalized() * distance; }
};

/// Axis-aligned bounds in world space.
struct Bounds3 {
    Vector3 min;
    Vector3 max;

    bool Overlaps(const Bounds3& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
    /// False when a corner is NaN or infinite: such a shape takes part in no query.
    bool IsFinite() const;
};

struct Sphere {
    Vector3 center;
    float radius = 0.0f;  ///< world units
};

/// A box turned by `rotation` about its centre.
struct OrientedBox {
    Vector3 center;
    Vector3 halfExtents;  ///< world units, along the box's own axes
    Quaternion rotation;
};

enum class ShapeKind { Sphere, Box };

/// One collider's shape placed in the world.
struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    Sphere sphere;    ///< used when kind is Sphere
    OrientedBox box;  ///< used when kind is Box

    Bounds3 Bounds() const;
};

/// Where a ray meets a shape.
struct RayContact {
    float distance = 0.0f;  ///< world units from the ray's origin
    Vector3 normal;         ///< unit outward normal of the surface hit
};

namespace shapes {

/// Touching shapes count as overlapping.
bool Overlap(const Sphere& a, const Sphere& b);
bool Overlap(const Sphere& s, const OrientedBox& b);
bool Overlap(const OrientedBox& a, const OrientedBox& b);
bool Overlap(const WorldShape& a, const WorldShape& b);
bool Overlap(const WorldShape& shape, const Sphere& s);

/// The first point within `maxDistance` where a ray with a unit direction enters the shape. A ray that
/// starts inside the shape does not hit it.
std::optional<RayContact> Cast(const Ray& unitRay, const WorldShape& shape, float maxDistance);

}  // namespace shapes
}  // namespace platform
