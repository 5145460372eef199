// Overlap and ray tests between spheres and turned boxes.
#include "platform/physics/Shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace platform {
namespace {

/// The box's own axes in world space.
std::array<Vector3, 3> AxesOf(const OrientedBox& b) {
    // These are unit vectors at right angles to each other as long as the rotation is a unit
    // quaternion; the projections below build on that.
    return {b.rotation * Vector3::Right(), b.rotation * Vector3::Up(), b.rotation * Vector3::Forward()};
}

float Component(Vector3 v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

/// Half the length of the box's shadow on `axis` (scaled by the axis' length).
float ProjectedRadius(const std::array<Vector3, 3>& axes, Vector3 half, Vector3 axis) {
    // Taking absolute values adds up the corner that reaches farthest along the axis. With half
    // extents (1, 2, 3), no turn and axis (1, 1, 0) the result is 1 + 2 + 0 = 3.
    return half.x * std::fabs(Vector3::Dot(axes[0], axis)) + half.y * std::fabs(Vector3::Dot(axes[1], axis)) +
           half.z * std::fabs(Vector3::Dot(axes[2], axis));
}

// Solves t² + 2bt + c = 0 for the distance t; the leading factor is 1 only because the direction
// has unit length. From (0, 0, -5) along +z at a unit sphere in the origin, b = -5 and c = 24, so
// disc = 1 and t = 5 - 1 = 4.
std::optional<RayContact> CastSphere(const Ray& ray, const Sphere& s, float maxDistance) {
    const Vector3 m = ray.origin - s.center;
    const float b = Vector3::Dot(m, ray.direction);
    const float c = Vector3::Dot(m, m) - s.radius * s.radius;
    if (c <= 0.0f || b > 0.0f) return std::nullopt;  // starts inside, or points away
    const float disc = b * b - c;
    // The ray's line misses the sphere. A grazing line has disc equal to zero and still counts as
    // a hit.
    if (disc < 0.0f) return std::nullopt;
    const float t = -b - std::sqrt(disc);
    if (t < 0.0f || t > maxDistance) return std::nullopt;
    const Vector3 point = ray.origin + ray.direction * t;
    return RayContact{t, (point - s.center).Normalized()};
}

std::optional<RayContact> CastBox(const Ray& ray, const OrientedBox& b, float maxDistance) {
    // In the box's own frame its faces line up with the axes, so each axis can be tested alone.
    // Turning keeps lengths, so distances found there hold in the world too.
    const Quaternion toLocal = b.rotation.Inverse();
    const Vector3 origin = toLocal * (ray.origin - b.center);
    const Vector3 dir = toLocal * ray.direction;
    // The ray is in the box from the latest entry into a slab to the earliest exit from one, so
    // `enter` only grows and `exit` only shrinks.
    float enter = -INFINITY;
    float exit = INFINITY;
    int enterAxis = -1;
    float enterSign = 0.0f;
    bool inside = true;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = Component(origin, axis);
        const float d = Component(dir, axis);
        const float h = Component(b.halfExtents, axis);
        if (std::fabs(o) > h) inside = false;
        if (std::fabs(d) < 1e-9f) {
            if (std::fabs(o) > h) return std::nullopt;  // parallel to the slab and outside it
            continue;
        }
        float tNear = (-h - o) / d;
        float tFar = (h - o) / d;
        // A ray moving up the axis enters through the low face, whose normal is negative. With o =
        // 5, d = -1, h = 1 the distances come out as 6 and 4, so they are swapped and the entry at
        // 4 is through the high face.
        float sign = -1.0f;
        if (tNear > tFar) {
            std::swap(tNear, tFar);
            sign = 1.0f;
        }
        if (tNear > enter) {
            enter = tNear;
            enterAxis = axis;
            enterSign = sign;
        }
        exit = std::min(exit, tFar);
    }
    // When `enter` exceeds `exit`, the ray leaves one slab before reaching another and misses the
    // box; a negative `enter` puts the entry behind the origin.
    if (inside || enterAxis < 0 || enter > exit || enter < 0.0f || enter > maxDistance) return std::nullopt;
    Vector3 localNormal;
    if (enterAxis == 0) localNormal.x = enterSign;
    if (enterAxis == 1) localNormal.y = enterSign;
    if (enterAxis == 2) localNormal.z = enterSign;
    return RayContact{enter, b.rotation * localNormal};
}

}  // namespace

bool Bounds3::IsFinite() const {
    return std::isfinite(min.x) && std::isfinite(min.y) && std::isfinite(min.z) && std::isfinite(max.x) &&
           std::isfinite(max.y) && std::isfinite(max.z);
}

Bounds3 WorldShape::Bounds() const {
    if (kind == ShapeKind::Sphere) {
        const Vector3 r{sphere.radius, sphere.radius, sphere.radius};
        return {sphere.center - r, sphere.center + r};
    }
    const auto axes = AxesOf(box);
    // Projecting onto the world axes gives the tightest bounds. A box with half extents of 1
    // turned 45 degrees about the up axis reaches about 1.414 along x and z.
    const Vector3 extent{ProjectedRadius(axes, box.halfExtents, Vector3::Right()),
                         ProjectedRadius(axes, box.halfExtents, Vector3::Up()),
                         ProjectedRadius(axes, box.halfExtents, Vector3::Forward())};
    return {box.center - extent, box.center + extent};
}

namespace shapes {

bool Overlap(const Sphere& a, const Sphere& b) {
    const float reach = a.radius + b.radius;
    return (a.center - b.center).SqrMagnitude() <= reach * reach;
}

bool Overlap(const Sphere& s, const OrientedBox& b) {
    const Vector3 local = b.rotation.Inverse() * (s.center - b.center);
    const Vector3 h = b.halfExtents;
    // The clamp needs half extents that are not negative. A centre inside the box is its own
    // closest point, so the distance is zero and the shapes overlap.
    const Vector3 closest{std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y),
                          std::clamp(local.z, -h.z, h.z)};
    return (local - closest).SqrMagnitude() <= s.radius * s.radius;
}

bool Overlap(const OrientedBox& a, const OrientedBox& b) {
    // Separating axes: the three faces of each box and the nine edge-edge crossings.
    const auto axesA = AxesOf(a);
    const auto axesB = AxesOf(b);
    const Vector3 between = b.center - a.center;
    // The axis needs no normalising, since its length scales both sides of the comparison alike.
    auto separates = [&](Vector3 axis) {
        if (axis.SqrMagnitude() < 1e-12f) return false;  // parallel edges: covered by the face axes
        const float reach =
            ProjectedRadius(axesA, a.halfExtents, axis) + ProjectedRadius(axesB, b.halfExtents, axis);
        return std::fabs(Vector3::Dot(between, axis)) > reach;
    };
    for (int i = 0; i < 3; ++i) {
        if (separates(axesA[static_cast<std::size_t>(i)]) || separates(axesB[static_cast<std::size_t>(i)]))
            return false;
    }
    for (const Vector3& ea : axesA) {
        for (const Vector3& eb : axesB) {
            if (separates(Vector3::Cross(ea, eb))) return false;
        }
    }
    // Two convex boxes with no separating axis among these fifteen must meet.
    return true;
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    if (a.kind == ShapeKind::Sphere) {
        return b.kind == ShapeKind::Sphere ? Overlap(a.sphere, b.sphere) : Overlap(a.sphere, b.box);
    }
    return b.kind == ShapeKind::Sphere ? Overlap(b.sphere, a.box) : Overlap(a.box, b.box);
}

bool Overlap(const WorldShape& shape, const Sphere& s) {
    return shape.kind == ShapeKind::Sphere ? Overlap(shape.sphere, s) : Overlap(s, shape.box);
}

// The caller must normalise the direction first, as neither cast does so.
std::optional<RayContact> Cast(const Ray& unitRay, const WorldShape& shape, float maxDistance) {
    return shape.kind == ShapeKind::Sphere ? CastSphere(unitRay, shape.sphere, maxDistance)
                                           : CastBox(unitRay, shape.box, maxDistance);
}

}  // namespace shapes
}  // namespace platform
