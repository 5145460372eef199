// NavMeshSurface: the walkable field of a scene, built into a navigation mesh when the scene is made.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"
#include "platform/nav/NavMesh.h"

namespace platform {

/// A walkable rectangle on the ground: x and z of two opposite corners.
struct NavRect {
    Vector2 min;  ///< world units (x, z) from the surface's object
    Vector2 max;  ///< world units (x, z) from the surface's object
};

/// Written as {"min": [x, z], "max": [x, z]}.
template <>
struct FieldCodec<NavRect> {
    static bool Read(const nlohmann::json& j, NavRect& out, ApplyContext& ctx);
    static void Write(const NavRect& v, nlohmann::json& out, const WriteContext& ctx);
};

/// Builds the mesh at Awake from its walkable rectangles and every carving NavMeshObstacle of the same
/// scene (objects kept across scene loads count as one scene of their own), then offers it to the
/// world's agents while enabled. The rectangles lie on the plane of the object's height.
class NavMeshSurface : public Component {
  public:
    NavMeshSurface() = default;
    /// A surface of one rectangle, for code that builds a field without a document.
    NavMeshSurface(Vector2 walkableMin, Vector2 walkableMax)
        : mWalkableMin(walkableMin), mWalkableMax(walkableMax) {}

    Vector2 mWalkableMin;                 ///< world units (x, z) from the object: one corner of the field
    Vector2 mWalkableMax;                 ///< world units (x, z) from the object: the opposite corner
    std::vector<NavRect> mWalkableRects;  ///< more walkable rectangles, joined to the first
    float mAgentRadius = 0.5f;            ///< world units; edges and obstacles keep the mesh this far away
    float mAgentHeight = 2.0f;            ///< world units
    float mCellSize = 0.4f;               ///< world units; finer is slower to build and closer to the edges

    static void Describe(FieldSet<NavMeshSurface>& f);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Builds the mesh again (after obstacles were added or moved); agents on it keep their places and
    /// destinations. False, keeping no mesh, when nothing is walkable.
    bool BuildNavMesh();
    const std::shared_ptr<NavMesh>& GetNavMesh() const { return mMesh; }
    std::optional<Vector3> SamplePosition(Vector3 point, float maxDistance) const;
    /// The rectangles and obstacles the mesh is built from.
    NavMeshSource CollectSource() const;

  private:
    void Offer();
    void Withdraw();

    std::shared_ptr<NavMesh> mMesh;
    bool mEnabledNow = false;  ///< between OnEnable and OnDisable
    bool mOffered = false;     ///< the navigation system has the mesh
};

}  // namespace platform
