// Navigation meshes built with Recast from a walkable area and the obstacles on it, and queries on them.
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

/// A solid standing on the ground that cuts a hole in the walkable area; the hole is widened by the
/// agent radius so that an agent's centre never comes closer than that.
struct NavObstacleShape {
    enum class Kind { Box = 0, Cylinder = 1 };
    Kind kind = Kind::Box;
    Vector3 center;  ///< world position of the shape's centre
    Vector3 size{1, 1,
                 1};  ///< world units: box extents along its own axes; cylinder diameter (x), height (y)
    float yawDegrees = 0.0f;  ///< turn of a box about the vertical axis
};

/// What a navigation mesh is built from.
struct NavMeshSource {
    std::vector<std::vector<Vector3>> areas;  ///< convex walkable polygons in world space, either winding
    std::vector<NavObstacleShape> obstacles;

    /// An axis-aligned rectangle on the plane at height y; the corners may come in either order.
    void AddRectangle(float minX, float minZ, float maxX, float maxZ, float y = 0.0f);
    void AddBox(Vector3 center, Vector3 size, float yawDegrees = 0.0f);
    void AddCylinder(Vector3 center, float radius, float height);
};

struct NavMeshBuildSettings {
    float cellSize = 0.4f;          ///< world units; horizontal resolution of the build
    float cellHeight = 0.2f;        ///< world units; vertical resolution of the build
    float agentRadius = 0.5f;       ///< world units; edges and obstacles keep the mesh this far away
    float agentHeight = 2.0f;       ///< world units; clearance an agent needs under an overhang
    float agentMaxClimb = 0.4f;     ///< world units; the highest step an agent walks up
    float maxSlopeDegrees = 45.0f;  ///< steepest walkable ground
};

struct NavMeshHit {
    Vector3 position;       ///< where the ray stopped: the wall hit, or its end on the mesh
    float distance = 0.0f;  ///< world units from the start to position
    bool hit = false;       ///< true when a mesh edge stopped the ray before its end
};

/// A single-tile Detour mesh and a query object for it. Shared by the surface that built it and the
/// crowd that walks on it, so either may go first.
class NavMesh {
  public:
    /// Reach of every nearest-point search above and below the point: an object created high above the
    /// field or sunk far below it still finds the ground under it.
    static constexpr float GROUND_REACH = 200.0f;

    /// Null with *error when the source has no usable walkable area or Recast fails.
    static std::shared_ptr<NavMesh> Build(const NavMeshSource& source, const NavMeshBuildSettings& settings,
                                          std::string* error);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// The nearest point of the mesh within maxDistance across the ground (and GROUND_REACH up or down).
    std::optional<Vector3> SamplePosition(Vector3 point, float maxDistance) const;
    /// Walks a straight line along the mesh from the point nearest `from` toward `to`; false when
    /// `from` is not near the mesh.
    bool Raycast(Vector3 from, Vector3 to, NavMeshHit* hit) const;
    /// The corners of the shortest path, start and end included; empty when either end is off the mesh.
    /// An unreachable end gives the path to the reachable point closest to it.
    std::vector<Vector3> FindPath(Vector3 from, Vector3 to) const;
    static float PathLength(const std::vector<Vector3>& corners);

    /// The polygon nearest the point within the half extents, 0 when none; *nearest gets the point on it.
    dtPolyRef FindNearestPoly(Vector3 point, Vector3 halfExtents, Vector3* nearest) const;

    dtNavMesh* Detour() const { return mMesh.get(); }
    /// Detour's queries take a mutable query object even for reads; it is not shared across threads.
    dtNavMeshQuery* Query() const { return mQuery.get(); }
    const dtQueryFilter* Filter() const { return &mFilter; }
    int PolygonCount() const { return mPolygonCount; }
    Vector3 BoundsMin() const { return mBoundsMin; }
    Vector3 BoundsMax() const { return mBoundsMax; }

  private:
    struct Key {
        explicit Key() = default;
    };

  public:
    /// Only Build makes meshes; the key keeps the constructor usable by make_shared alone.
    explicit NavMesh(Key) {}
    /// A built mesh as Detour packs it, with what it was built from (see Build).
    struct Packed;

  private:
    /// World units: half the width across the ground of the box tried first by FindNearestPoly, and the
    /// distance under which its answer is certain (half of it, leaving room for rounding).
    static constexpr float NEAR_BOX = 1.0f;
    static constexpr float NEAR_BOX_CERTAIN = 0.5f;

    /// The bits of a nearest-polygon question: the point, then the half extents.
    using NearestKey = std::array<std::uint32_t, 6>;
    /// One remembered nearest-polygon answer; `nearest` is meaningful when `ref` is not 0.
    struct NearestMemo {
        NearestKey key{};
        bool used = false;
        dtPolyRef ref = 0;
        Vector3 nearest;
    };
    /// Answers remembered by FindNearestPoly, one per slot of a hash of the question.
    static constexpr std::size_t NEAREST_MEMO_SIZE = 4096;

    static NearestKey KeyOf(Vector3 point, Vector3 halfExtents);
    /// FindNearestPoly's search itself.
    dtPolyRef SearchNearestPoly(Vector3 point, Vector3 halfExtents, Vector3* nearest) const;
    /// Recast's build of the source, packed by Detour; none with *error.
    static std::optional<Packed> Pack(const NavMeshSource& source, const NavMeshBuildSettings& settings,
                                      std::string* error);
    /// A mesh of packed data; null with *error.
    static std::shared_ptr<NavMesh> Load(const Packed& packed, std::string* error);

    /// Squared distance from the point to the polygon, never below the one Detour ranks it by.
    float SqrDistanceBound(dtPolyRef ref, Vector3 point) const;

    struct DetourFree {
        void operator()(dtNavMesh* mesh) const;
        void operator()(dtNavMeshQuery* query) const;
    };

    std::unique_ptr<dtNavMesh, DetourFree> mMesh;
    std::unique_ptr<dtNavMeshQuery, DetourFree> mQuery;
    dtQueryFilter mFilter;
    mutable std::vector<NearestMemo> mNearestMemo = std::vector<NearestMemo>(NEAREST_MEMO_SIZE);
    int mPolygonCount = 0;
    Vector3 mBoundsMin;
    Vector3 mBoundsMax;
};

}  // namespace platform
