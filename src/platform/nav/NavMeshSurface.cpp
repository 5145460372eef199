// NavMeshSurface: gathering the field and its obstacles, building the mesh, offering it to the agents.
#include "platform/nav/NavMeshSurface.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavigationSystem.h"

namespace platform {
namespace {

// Gathers a surface's rectangles and the carving obstacles into a NavMeshSource, builds a mesh
// from it and hands the surface to the navigation system, which makes a crowd on that mesh. Awake
// builds, while enabling and disabling offer and withdraw the result; a later BuildNavMesh
// withdraws the old mesh, swaps in the new one and offers it if the surface is enabled. The JSON
// codec for the rectangles checks their form before reading numbers.
bool ReadPair(const nlohmann::json& j, Vector2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

// Corners that share an x or a z span nothing, so CollectSource skips them; a surface whose first
// two corners are equal is built from mWalkableRects alone.
bool HasArea(Vector2 a, Vector2 b) {
    return a.x != b.x && a.y != b.y;
}

}  // namespace

bool FieldCodec<NavRect>::Read(const nlohmann::json& j, NavRect& out, ApplyContext&) {
    // The corners are read in turn, so on false `out` may already hold the new min.
    return j.is_object() && j.contains("min") && j.contains("max") && ReadPair(j["min"], out.min) &&
           ReadPair(j["max"], out.max);
}

void FieldCodec<NavRect>::Write(const NavRect& v, nlohmann::json& out, const WriteContext&) {
    out = {{"min", {v.min.x, v.min.y}}, {"max", {v.max.x, v.max.y}}};
}

void NavMeshSurface::Describe(FieldSet<NavMeshSurface>& f) {
    f.Field("mWalkableMin", &NavMeshSurface::mWalkableMin)
        .Field("mWalkableMax", &NavMeshSurface::mWalkableMax)
        .Field("mWalkableRects", &NavMeshSurface::mWalkableRects)
        .Field("mAgentRadius", &NavMeshSurface::mAgentRadius)
        .Field("mAgentHeight", &NavMeshSurface::mAgentHeight)
        .Field("mCellSize", &NavMeshSurface::mCellSize);
}

void NavMeshSurface::Awake() {
    BuildNavMesh();
}

void NavMeshSurface::OnEnable() {
    mEnabledNow = true;
    Offer();
}

void NavMeshSurface::OnDisable() {
    mEnabledNow = false;
    Withdraw();
}

void NavMeshSurface::Offer() {
    // OnEnable and BuildNavMesh both end up here, and mOffered keeps a surface that is already
    // registered from being added again.
    if (!mMesh || mOffered) return;
    GetWorld().System<NavigationSystem>().AddSurface(*this);
    mOffered = true;
}

void NavMeshSurface::Withdraw() {
    if (!mOffered) return;
    mOffered = false;
    if (auto* nav = GetWorld().FindSystem<NavigationSystem>()) nav->RemoveSurface(*this);
}

NavMeshSource NavMeshSurface::CollectSource() const {
    NavMeshSource source;
    // Only the object's position counts, not its turn or scale: at (10, 2, 20), corners (-5, -5)
    // and (5, 5) give x 5 to 15 and z 15 to 25 at height 2.
    const Vector3 origin = GetTransform().Position();
    auto add = [&](Vector2 a, Vector2 b) {
        if (HasArea(a, b))
            source.AddRectangle(origin.x + a.x, origin.z + a.y, origin.x + b.x, origin.z + b.y, origin.y);
    };
    add(mWalkableMin, mWalkableMax);
    for (const NavRect& r : mWalkableRects) add(r.min, r.max);
    World& world = GetWorld();
    const bool persistent = world.IsPersistent(GetGameObject());
    for (const NavMeshObstacle* obstacle : world.FindObjectsOfType<NavMeshObstacle>()) {
        if (!obstacle->mCarve || !obstacle->Enabled()) continue;
        if (world.IsPersistent(obstacle->GetGameObject()) != persistent) continue;
        source.obstacles.push_back(obstacle->WorldShape());
    }
    return source;
}

bool NavMeshSurface::BuildNavMesh() {
    NavMeshBuildSettings settings;
    settings.cellSize = mCellSize;
    settings.agentRadius = mAgentRadius;
    settings.agentHeight = mAgentHeight;
    const auto started = std::chrono::steady_clock::now();
    std::string error;
    std::shared_ptr<NavMesh> mesh = NavMesh::Build(CollectSource(), settings, &error);
    if (!mesh) {
        log::Warn("NavMeshSurface '" + GetGameObject().Path() + "': " + error);
    } else {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        log::Debug("NavMeshSurface '" + GetGameObject().Path() +
                   "': " + std::to_string(mesh->PolygonCount()) + " polygons in " +
                   std::to_string(ms.count()) + " ms");
    }
    // The old mesh leaves the system first: its agents wait where they stand and join the new one.
    Withdraw();
    // After a failed build this stores null, so the previous mesh is given up as well and Offer
    // has nothing to register.
    mMesh = std::move(mesh);
    // A mesh built while the surface is disabled, is kept here and offered at the next OnEnable.
    if (mEnabledNow) Offer();
    return mMesh != nullptr;
}

std::optional<Vector3> NavMeshSurface::SamplePosition(Vector3 point, float maxDistance) const {
    if (!mMesh) return std::nullopt;
    return mMesh->SamplePosition(point, maxDistance);
}

}  // namespace platform
