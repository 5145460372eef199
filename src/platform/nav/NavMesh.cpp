// The Recast build of a navigation mesh and the Detour queries on it.
#include "platform/nav/NavMesh.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <deque>
#include <mutex>
#include <string_view>

#include "platform/io/Log.h"

namespace platform {
namespace {

// Builds a Detour navigation mesh from walkable polygons and obstacles, then answers
// nearest-point, ray and path queries on it. Build looks its input up by exact bytes among the
// packed meshes the process keeps; on a miss Pack runs the Recast stages and packs the tile.
// Either way Load makes a fresh mesh and query from the packed bytes. Raycast, FindPath and
// SamplePosition first snap their points through FindNearestPoly, which remembers its answers in
// the mesh. That memo and the search state of the one Detour query change even in const calls, so
// calls on the same mesh must not overlap in time.
constexpr int MAX_QUERY_NODES = 2048;
// Length of the stack arrays for polygon corridors. A longer corridor is cut off at this length,
// and FindPath then treats it like an unreachable end.
constexpr int MAX_PATH_POLYS = 512;
constexpr int MAX_PATH_CORNERS = 256;
// Detour accepts at most six vertices per polygon, so a larger value would make the packing fail.
constexpr int VERTS_PER_POLY = 6;
/// A larger build grid gets coarser cells: the build stays well under a second on any field.
constexpr float MAX_GRID_CELLS = 4.0e6f;
// With 0.2 high cells the grid starts 0.2 × 4.99 = 0.998 below the lowest ground. That ground is
// 4.99 cells up and rounds to 5, only 0.002 above its true height. A full five cells would let a
// float error tip the rounding to 6.
constexpr float GROUND_CELLS_BELOW = 5.0f;
constexpr unsigned short WALK_FLAG = 1;  ///< Detour's filters skip polygons without a flag

// One overload per Recast type lets a single deleter pick the matching free function, so every
// early return of the build releases what it had allocated.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

/// Keeps Recast's first error so that a failed build can say why.
class RecastContext : public rcContext {
  public:
    // Passing true switches logging on; without it Recast does not call doLog and the first error
    // stays empty.
    RecastContext() : rcContext(true) {}
    const std::string& FirstError() const { return mFirstError; }

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && mFirstError.empty())
            mFirstError.assign(msg, static_cast<size_t>(len));
    }

  private:
    std::string mFirstError;
};

// Three floats per vertex, three indices per triangle and one area per triangle; Count relies on
// the last.
struct Triangles {
    std::vector<float> verts;
    std::vector<int> indices;
    std::vector<unsigned char> areas;
    // The bounds start inside out so that the first vertex sets both. Without any triangle they
    // may stay that way, so Count must be tested before the spans are used.
    Vector3 min{1e30f, 1e30f, 1e30f};
    Vector3 max{-1e30f, -1e30f, -1e30f};
    int Count() const { return static_cast<int>(areas.size()); }
};

/// Fans every convex polygon into triangles; Recast rasterizes either winding.
Triangles Triangulate(const std::vector<std::vector<Vector3>>& areas) {
    Triangles t;
    for (const auto& polygon : areas) {
        // Skipped before its points are added, so a degenerate polygon does not stretch the bounds
        // either.
        if (polygon.size() < 3) continue;
        const int first = static_cast<int>(t.verts.size() / 3);
        for (const Vector3& p : polygon) {
            t.verts.insert(t.verts.end(), {p.x, p.y, p.z});
            t.min = {std::min(t.min.x, p.x), std::min(t.min.y, p.y), std::min(t.min.z, p.z)};
            t.max = {std::max(t.max.x, p.x), std::max(t.max.y, p.y), std::max(t.max.z, p.z)};
        }
        // A polygon of n corners gives n − 2 triangles around its first one: four corners starting
        // at vertex 0 give (0, 1, 2) and (0, 2, 3).
        for (int i = 1; i + 1 < static_cast<int>(polygon.size()); ++i) {
            t.indices.insert(t.indices.end(), {first, first + i, first + i + 1});
            t.areas.push_back(RC_WALKABLE_AREA);
        }
    }
    return t;
}

// Returns false so that a bool step can report and leave in one statement. A null error drops the
// message.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Converts world units to cells. The cell size must be final before the other values are derived
// from it, and both spans must be positive, which Pack checks beforehand.
rcConfig MakeConfig(const NavMeshBuildSettings& s, const Triangles& tris) {
    rcConfig cfg{};
    cfg.cs = std::max(s.cellSize, 0.05f);
    cfg.ch = std::max(s.cellHeight, 0.05f);
    const float spanX = tris.max.x - tris.min.x;
    const float spanZ = tris.max.z - tris.min.z;
    // A 300 by 300 field at cell size 0.1 would need 9 million cells; the size becomes sqrt(90000
    // / 4000000) = 0.15, which gives 2000 by 2000.
    const float cells = spanX * spanZ / (cfg.cs * cfg.cs);
    if (cells > MAX_GRID_CELLS) {
        cfg.cs = std::sqrt(spanX * spanZ / MAX_GRID_CELLS);
        log::Warn("navigation mesh: walkable area too large for cell size " + std::to_string(s.cellSize) +
                  ", building with " + std::to_string(cfg.cs));
    }
    cfg.walkableSlopeAngle = s.maxSlopeDegrees;
    // Each rounding goes against the agent, so the mesh does not promise room or steps it cannot
    // use. With 0.25 high cells a height of 1.9 becomes 8 cells and a climb of 0.4 becomes 1; with
    // 0.3 wide cells a radius of 0.5 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(std::max(s.agentRadius, 0.0f) / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes count cells, not world units: at cell size 0.5 an isolated island under 64
    // cells, or 16 square units, is dropped. A coarser grid therefore drops larger islands.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = VERTS_PER_POLY;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    cfg.bmin[0] = tris.min.x;
    // Span tops are rounded up to whole cells: start the grid just under a cell boundary below the
    // lowest ground so that the mesh lies on that ground instead of a cell above it.
    cfg.bmin[1] = tris.min.y - cfg.ch * (GROUND_CELLS_BELOW - 0.01f);
    cfg.bmin[2] = tris.min.z;
    cfg.bmax[0] = tris.max.x;
    cfg.bmax[1] = tris.max.y + s.agentHeight + 1.0f;
    cfg.bmax[2] = tris.max.z;
    // Recast's grid height is the number of cells along z, not upward.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

/// Marks the obstacles' footprints unwalkable wherever they reach into an agent's height above the ground.
void MarkObstacles(rcContext& ctx, const std::vector<NavObstacleShape>& obstacles, float agentHeight,
                   rcCompactHeightfield& chf) {
    for (const NavObstacleShape& o : obstacles) {
        const float bottom = o.center.y - o.size.y * 0.5f;
        const float top = o.center.y + o.size.y * 0.5f;
        if (o.kind == NavObstacleShape::Kind::Cylinder) {
            // Recast compares the height of the floor with the marked range, so the range starts
            // an agent's height below the obstacle. For an agent 2 high, an obstacle whose
            // underside is at 1.5 marks from −0.5 and blocks ground at 0; one at 3 marks from 1
            // and leaves that ground walkable beneath it.
            const float pos[3] = {o.center.x, bottom - agentHeight, o.center.z};
            rcMarkCylinderArea(&ctx, pos, o.size.x * 0.5f, top - pos[1], RC_NULL_AREA, chf);
            continue;
        }
        const float yaw = o.yawDegrees * DEG2RAD;
        const float c = std::cos(yaw);
        const float s = std::sin(yaw);
        const float hx = o.size.x * 0.5f;
        const float hz = o.size.z * 0.5f;
        const float corners[4][2] = {{-hx, -hz}, {hx, -hz}, {hx, hz}, {-hx, hz}};
        float verts[12];
        for (int i = 0; i < 4; ++i) {
            // A turn about y maps local (x, z) to (x·cos + z·sin, −x·sin + z·cos).
            verts[i * 3 + 0] = o.center.x + corners[i][0] * c + corners[i][1] * s;
            // Only x and z of the corners shape the footprint; the vertical range is passed
            // separately below.
            verts[i * 3 + 1] = o.center.y;
            verts[i * 3 + 2] = o.center.z - corners[i][0] * s + corners[i][1] * c;
        }
        rcMarkConvexPolyArea(&ctx, verts, 4, bottom - agentHeight, top, RC_NULL_AREA, chf);
    }
}

struct PolyMeshes {
    RecastPtr<rcPolyMesh> poly;
    RecastPtr<rcPolyMeshDetail> detail;
};

// Runs the Recast stages in their required order, each on the result of the one before. Only a
// true return means that both meshes in `out` are complete.
bool BuildPolyMeshes(const NavMeshSource& source, const NavMeshBuildSettings& settings, const Triangles& tris,
                     rcConfig& cfg, PolyMeshes& out, std::string* error) {
    RecastContext ctx;
    // Call it right after the failed step: it adds Recast's own message when there is one, and
    // returns false for the caller to pass on.
    auto why = [&](std::string_view step) {
        std::string message = "navigation mesh: " + std::string(step) + " failed";
        if (!ctx.FirstError().empty()) message += " (" + ctx.FirstError() + ")";
        return Fail(error, message);
    };
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return why("heightfield");
    }
    if (!rcRasterizeTriangles(&ctx, tris.verts.data(), static_cast<int>(tris.verts.size() / 3),
                              tris.indices.data(), tris.areas.data(), tris.Count(), *solid,
                              cfg.walkableClimb)) {
        return why("rasterization");
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    // The headroom filter comes second so that spans the first filter made walkable still have to
    // leave room for the agent.
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return why("compact heightfield");
    }
    // The later stages read the compact heightfield, so the solid one can go before they allocate
    // more.
    solid.reset();
    // Holes first, then erosion, so that the holes widen by the agent radius like the outer edge.
    MarkObstacles(ctx, source.obstacles, settings.agentHeight, *chf);
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return why("erosion");
    // The region step grows its regions from this distance field, so it has to be computed after
    // erosion and before the regions. The zero passed there is the border width: the whole field
    // is one tile with no neighbours.
    if (!rcBuildDistanceField(&ctx, *chf)) return why("distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return why("regions");

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours,
                                      RC_CONTOUR_TESS_WALL_EDGES)) {
        return why("contours");
    }
    out.poly.reset(rcAllocPolyMesh());
    if (!out.poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *out.poly))
        return why("polygon mesh");
    out.detail.reset(rcAllocPolyMeshDetail());
    // The detail mesh samples its heights from the compact heightfield, which must therefore live
    // until here.
    if (!out.detail || !rcBuildPolyMeshDetail(&ctx, *out.poly, *chf, cfg.detailSampleDist,
                                              cfg.detailSampleMaxError, *out.detail)) {
        return why("detail mesh");
    }
    // Every stage can succeed and still leave nothing: a strip 0.8 wide vanishes when erosion
    // takes 0.5 from both sides.
    if (out.poly->npolys == 0) return Fail(error, "navigation mesh: nothing walkable is left after erosion");
    return true;
}

}  // namespace

// Accepts the two corners in any order: x from 5 to 1 is stored as 1 to 5.
void NavMeshSource::AddRectangle(float minX, float minZ, float maxX, float maxZ, float y) {
    const float x0 = std::min(minX, maxX);
    const float x1 = std::max(minX, maxX);
    const float z0 = std::min(minZ, maxZ);
    const float z1 = std::max(minZ, maxZ);
    areas.push_back({{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}});
}

void NavMeshSource::AddBox(Vector3 center, Vector3 size, float yawDegrees) {
    obstacles.push_back({NavObstacleShape::Kind::Box, center, size, yawDegrees});
}

// The size holds the diameter, which MarkObstacles halves again. The center lies at half the
// height, not at the foot.
void NavMeshSource::AddCylinder(Vector3 center, float radius, float height) {
    obstacles.push_back(
        {NavObstacleShape::Kind::Cylinder, center, {radius * 2.0f, height, radius * 2.0f}, 0.0f});
}

// Detour allocates these objects through its own allocator, so they must go back through its
// matching free functions instead of delete.
void NavMesh::DetourFree::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}
void NavMesh::DetourFree::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

NavMesh::~NavMesh() = default;

/// A mesh as Detour packs it: what it was built from, byte for byte, and the packed tile. A mesh depends on
/// nothing else, so loading the same packed data again gives the same mesh, polygon references included.
struct NavMesh::Packed {
    std::vector<unsigned char> key;
    std::vector<unsigned char> data;
    int polygonCount = 0;
    Vector3 boundsMin;
    Vector3 boundsMax;
};

namespace {

using BuiltMesh = NavMesh::Packed;

/// Meshes kept, newest first: a field's, and a few others a run may go back to.
constexpr std::size_t BUILT_MESHES_KEPT = 4;
// Held only while looking up or storing, not during a build. Two threads that miss the same key at
// once both build it, and a later lookup takes whichever copy comes first.
std::mutex gBuiltLock;
/// Meshes this process already built, so that a sweep of battles on one field builds it once; guarded by
/// gBuiltLock.
std::deque<BuiltMesh> gBuilt;

// Copies the raw bytes of a value, so T must be a plain type without padding, whose bytes could
// differ between equal values.
template <class T>
void Append(std::vector<unsigned char>& key, const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    key.insert(key.end(), bytes, bytes + sizeof value);
}

// Chosen over the template for a Vector3, so that just the three coordinates enter the key.
void Append(std::vector<unsigned char>& key, Vector3 v) {
    Append(key, v.x);
    Append(key, v.y);
    Append(key, v.z);
}

// Everything that shapes the mesh must go in here: a setting left out would hand back a mesh built
// with another value. The counts come before their items so that two areas of three corners cannot
// read the same as one area of six.
std::vector<unsigned char> BuildKeyOf(const NavMeshSource& source, const NavMeshBuildSettings& settings) {
    std::vector<unsigned char> key;
    Append(key, source.areas.size());
    for (const std::vector<Vector3>& area : source.areas) {
        Append(key, area.size());
        for (Vector3 v : area) Append(key, v);
    }
    Append(key, source.obstacles.size());
    for (const NavObstacleShape& o : source.obstacles) {
        Append(key, static_cast<int>(o.kind));
        Append(key, o.center);
        Append(key, o.size);
        Append(key, o.yawDegrees);
    }
    for (float f : {settings.cellSize, settings.cellHeight, settings.agentRadius, settings.agentHeight,
                    settings.agentMaxClimb, settings.maxSlopeDegrees}) {
        Append(key, f);
    }
    return key;
}

// Returns a copy, because another thread may evict the entry once the lock is released. A hit does
// not move the entry, so the oldest build leaves first, however often it is used.
std::optional<BuiltMesh> FindBuilt(const std::vector<unsigned char>& key) {
    const std::lock_guard lock(gBuiltLock);
    for (const BuiltMesh& built : gBuilt) {
        if (built.key == key) return built;
    }
    return std::nullopt;
}

void KeepBuilt(BuiltMesh built) {
    const std::lock_guard lock(gBuiltLock);
    gBuilt.push_front(std::move(built));
    if (gBuilt.size() > BUILT_MESHES_KEPT) gBuilt.pop_back();
}

}  // namespace

std::shared_ptr<NavMesh> NavMesh::Build(const NavMeshSource& source, const NavMeshBuildSettings& settings,
                                        std::string* error) {
    std::vector<unsigned char> key = BuildKeyOf(source, settings);
    if (std::optional<BuiltMesh> built = FindBuilt(key)) return Load(*built, error);
    std::optional<BuiltMesh> built = Pack(source, settings, error);
    if (!built) return nullptr;
    built->key = std::move(key);
    std::shared_ptr<NavMesh> mesh = Load(*built, error);
    // Stored only after it has loaded once, so data that Detour refuses is not kept for later
    // calls. The key must be set by now, since Pack leaves it empty.
    if (mesh) KeepBuilt(std::move(*built));
    return mesh;
}

std::optional<NavMesh::Packed> NavMesh::Pack(const NavMeshSource& source,
                                             const NavMeshBuildSettings& settings, std::string* error) {
    const Triangles tris = Triangulate(source.areas);
    // The triangle count is tested first because the bounds mean nothing without one. A zero span,
    // such as a polygon standing upright along an axis, has no ground to build on.
    if (tris.Count() == 0 || tris.max.x - tris.min.x <= 0.0f || tris.max.z - tris.min.z <= 0.0f) {
        Fail(error, "navigation mesh: no walkable area");
        return std::nullopt;
    }
    rcConfig cfg = MakeConfig(settings, tris);
    PolyMeshes meshes;
    if (!BuildPolyMeshes(source, settings, tris, cfg, meshes, error)) return std::nullopt;

    rcPolyMesh& pm = *meshes.poly;
    // The flag has to be derived before the area is overwritten. Afterwards every polygon has area
    // type 0, and the flag alone tells the filter what can be walked.
    for (int i = 0; i < pm.npolys; ++i) {
        pm.flags[i] = pm.areas[i] == RC_WALKABLE_AREA ? WALK_FLAG : 0;
        pm.areas[i] = 0;
    }
    dtNavMeshCreateParams params{};
    // These pointers borrow the arrays of the two Recast meshes, which must stay alive until
    // Detour has packed them.
    params.verts = pm.verts;
    params.vertCount = pm.nverts;
    params.polys = pm.polys;
    params.polyAreas = pm.areas;
    params.polyFlags = pm.flags;
    params.polyCount = pm.npolys;
    params.nvp = pm.nvp;
    params.detailMeshes = meshes.detail->meshes;
    params.detailVerts = meshes.detail->verts;
    params.detailVertsCount = meshes.detail->nverts;
    params.detailTris = meshes.detail->tris;
    params.detailTriCount = meshes.detail->ntris;
    // Detour takes the agent's size in world units here, unlike the cell counts in the Recast
    // configuration.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, pm.bmin);
    rcVcopy(params.bmax, pm.bmax);
    // Taken from the configuration, not the settings: MakeConfig may have coarsened the cells, and
    // the packed vertices are counted in the cells actually used.
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Fail(error, "navigation mesh: Detour could not pack the mesh");
        return std::nullopt;
    }
    BuiltMesh built;
    // Detour allocated the buffer, so it is copied into the vector and returned through dtFree.
    built.data.assign(data, data + dataSize);
    dtFree(data);
    built.polygonCount = pm.npolys;
    built.boundsMin = {pm.bmin[0], pm.bmin[1], pm.bmin[2]};
    built.boundsMax = {pm.bmax[0], pm.bmax[1], pm.bmax[2]};
    return built;
}

// Gives the mesh its own copy of the tile, in memory from Detour's allocator because Detour will
// free it. The packed original stays unchanged and can be loaded again.
std::shared_ptr<NavMesh> NavMesh::Load(const Packed& built, std::string* error) {
    const int dataSize = static_cast<int>(built.data.size());
    auto* data = static_cast<unsigned char*>(dtAlloc(built.data.size(), DT_ALLOC_PERM));
    if (!data) {
        Fail(error, "navigation mesh: no memory for the mesh");
        return nullptr;
    }
    std::copy(built.data.begin(), built.data.end(), data);
    auto mesh = std::make_shared<NavMesh>(Key{});
    mesh->mMesh.reset(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns the data once init succeeds.
    if (!mesh->mMesh || dtStatusFailed(mesh->mMesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Fail(error, "navigation mesh: Detour could not load the mesh");
        return nullptr;
    }
    // The tile data now belongs to the mesh, so a failure from here on must not free it; dropping
    // the mesh does.
    mesh->mQuery.reset(dtAllocNavMeshQuery());
    if (!mesh->mQuery || dtStatusFailed(mesh->mQuery->init(mesh->mMesh.get(), MAX_QUERY_NODES))) {
        Fail(error, "navigation mesh: Detour could not make a query");
        return nullptr;
    }
    mesh->mFilter.setIncludeFlags(WALK_FLAG);
    mesh->mFilter.setExcludeFlags(0);
    mesh->mPolygonCount = built.polygonCount;
    mesh->mBoundsMin = built.boundsMin;
    mesh->mBoundsMax = built.boundsMax;
    return mesh;
}

// Compares floats by their bits: 0 and −0 count as different questions, which costs a second
// search but does not change an answer.
NavMesh::NearestKey NavMesh::KeyOf(Vector3 point, Vector3 halfExtents) {
    return {std::bit_cast<std::uint32_t>(point.x),       std::bit_cast<std::uint32_t>(point.y),
            std::bit_cast<std::uint32_t>(point.z),       std::bit_cast<std::uint32_t>(halfExtents.x),
            std::bit_cast<std::uint32_t>(halfExtents.y), std::bit_cast<std::uint32_t>(halfExtents.z)};
}

dtPolyRef NavMesh::FindNearestPoly(Vector3 point, Vector3 halfExtents, Vector3* nearest) const {
    // The mesh never changes, so the same question always has the same answer: the units chasing one
    // foe ask about the same point in a frame, and a point asked about once is answered from memory.
    const NearestKey key = KeyOf(point, halfExtents);
    std::uint32_t hash = 2166136261u;
    for (const std::uint32_t word : key) hash = (hash ^ word) * 16777619u;
    // Multiplication carries changes only toward the higher bits, so the shift folds those into
    // the low bits that the mask keeps. The mask needs NEAREST_MEMO_SIZE to be a power of two.
    NearestMemo& memo = mNearestMemo[(hash ^ (hash >> 15)) & (NEAREST_MEMO_SIZE - 1)];
    // The whole key is compared, so two questions that fall on the same slot replace each other
    // instead of sharing an answer.
    if (!memo.used || memo.key != key) {
        memo.used = true;
        memo.key = key;
        memo.ref = SearchNearestPoly(point, halfExtents, &memo.nearest);
    }
    // A search that found nothing is remembered too, as ref 0. Its stored point may be left over
    // from an earlier question, so it is not handed out.
    if (memo.ref && nearest) *nearest = memo.nearest;
    return memo.ref;
}

dtPolyRef NavMesh::SearchNearestPoly(Vector3 point, Vector3 halfExtents, Vector3* nearest) const {
    const float center[3] = {point.x, point.y, point.z};
    float found[3] = {point.x, point.y, point.z};
    dtPolyRef ref = 0;
    // Most points asked about stand on the mesh, where a box a little wider than a step finds the answer
    // while trying a fraction of the polygons. A polygon outside that box lies farther than its half
    // width across the ground, so the small box's choice stands whenever it is nearer than that.
    if (halfExtents.x > NEAR_BOX && halfExtents.z > NEAR_BOX) {
        // Only the ground extents shrink; the full vertical reach stays, so ground far below the
        // point is still found.
        const float small[3] = {NEAR_BOX, halfExtents.y, NEAR_BOX};
        if (dtStatusSucceed(mQuery->findNearestPoly(center, small, &mFilter, &ref, found)) && ref &&
            SqrDistanceBound(ref, point) < NEAR_BOX_CERTAIN * NEAR_BOX_CERTAIN) {
            if (nearest) *nearest = {found[0], found[1], found[2]};
            return ref;
        }
        // The small search may have left a polygon that was not near enough, so both results are
        // reset before the full box is tried.
        ref = 0;
        found[0] = point.x;
        found[1] = point.y;
        found[2] = point.z;
    }
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    if (dtStatusFailed(mQuery->findNearestPoly(center, extents, &mFilter, &ref, found))) return 0;
    if (ref && nearest) *nearest = {found[0], found[1], found[2]};
    return ref;
}

float NavMesh::SqrDistanceBound(dtPolyRef ref, Vector3 point) const {
    // Detour ranks a polygon under the point by the height gap less the climb, others by the straight
    // distance; the height gap alone is never below the former.
    const float center[3] = {point.x, point.y, point.z};
    float closest[3];
    bool over = false;
    // An infinite bound fails the caller's test, so the full search decides instead.
    if (dtStatusFailed(mQuery->closestPointOnPoly(ref, center, closest, &over))) return INFINITY;
    const float dx = center[0] - closest[0];
    const float dy = center[1] - closest[1];
    const float dz = center[2] - closest[2];
    // For a point 1.0 above a polygon with a climb of 0.4, Detour ranks by 0.6² = 0.36 while this
    // gives 1.0. Erring upward can only cause an extra wide search.
    return over ? dy * dy : dx * dx + dy * dy + dz * dz;
}

std::optional<Vector3> NavMesh::SamplePosition(Vector3 point, float maxDistance) const {
    const float reach = std::max(maxDistance, 0.0f);
    Vector3 nearest;
    if (!FindNearestPoly(point, {reach, std::max(reach, GROUND_REACH), reach}, &nearest)) return std::nullopt;
    const float dx = nearest.x - point.x;
    const float dz = nearest.z - point.z;
    // The search box reaches farther at its corners than the allowed circle: with a reach of 2, a
    // point 1.9 off along both axes has 7.22 against 4 and is refused. Height is left out of this
    // test.
    if (dx * dx + dz * dz > reach * reach) return std::nullopt;
    return nearest;
}

// True means that the ray could be cast, not that it struck something; `hit->hit` tells that. On
// false, `hit` is left untouched.
bool NavMesh::Raycast(Vector3 from, Vector3 to, NavMeshHit* hit) const {
    Vector3 start;
    const dtPolyRef ref = FindNearestPoly(from, {1.0f, GROUND_REACH, 1.0f}, &start);
    if (!ref) return false;
    const float startPos[3] = {start.x, start.y, start.z};
    // Detour casts the ray over the ground plane, so the end takes the start's height and the
    // surface height is looked up afterwards.
    const float endPos[3] = {to.x, start.y, to.z};
    float t = 0.0f;
    float normal[3];
    dtPolyRef visited[MAX_PATH_POLYS];
    int visitedCount = 0;
    if (dtStatusFailed(mQuery->raycast(ref, startPos, endPos, &mFilter, &t, normal, visited, &visitedCount,
                                       MAX_PATH_POLYS))) {
        return false;
    }
    NavMeshHit result;
    result.hit = t < 1.0f;
    // Detour reports a huge t when nothing stops the ray, so it is capped to end exactly at the
    // target.
    const float along = std::min(t, 1.0f);
    result.position = Vector3::LerpUnclamped(start, {to.x, start.y, to.z}, along);
    if (visitedCount > 0) {
        float h = result.position.y;
        const float pos[3] = {result.position.x, result.position.y, result.position.z};
        // The ray ends in the last polygon visited, whose surface gives the height there. If that
        // lookup fails, the start's height stays.
        if (dtStatusSucceed(mQuery->getPolyHeight(visited[visitedCount - 1], pos, &h))) result.position.y = h;
    }
    result.distance = Vector3::Distance(start, result.position);
    if (hit) *hit = result;
    return true;
}

// Returns the corners from the snapped start to the snapped end, or to the nearest point reached.
// An empty result means that an end was off the mesh or a search failed.
std::vector<Vector3> NavMesh::FindPath(Vector3 from, Vector3 to) const {
    const Vector3 extents{2.0f, GROUND_REACH, 2.0f};
    Vector3 start;
    Vector3 end;
    const dtPolyRef startRef = FindNearestPoly(from, extents, &start);
    const dtPolyRef endRef = FindNearestPoly(to, extents, &end);
    if (!startRef || !endRef) return {};
    const float s[3] = {start.x, start.y, start.z};
    float e[3] = {end.x, end.y, end.z};
    dtPolyRef polys[MAX_PATH_POLYS];
    int polyCount = 0;
    if (dtStatusFailed(
            mQuery->findPath(startRef, endRef, s, e, &mFilter, polys, &polyCount, MAX_PATH_POLYS)) ||
        polyCount == 0) {
        return {};
    }
    // An unreachable end: aim at the closest point of the last polygon reached.
    if (polys[polyCount - 1] != endRef) mQuery->closestPointOnPoly(polys[polyCount - 1], e, e, nullptr);
    float corners[MAX_PATH_CORNERS * 3];
    int cornerCount = 0;
    // Pulls the corridor of polygons tight into its turning points. A path with more corners than
    // the array holds ends early at the last one that fits.
    if (dtStatusFailed(mQuery->findStraightPath(s, e, polys, polyCount, corners, nullptr, nullptr,
                                                &cornerCount, MAX_PATH_CORNERS))) {
        return {};
    }
    std::vector<Vector3> out;
    out.reserve(static_cast<size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        out.push_back({corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]});
    return out;
}

// Adds up the straight pieces: (0, 0, 0), (3, 0, 0), (3, 0, 4) gives 3 + 4 = 7. An empty path and
// a single corner both give 0, so test for a missing path before using the length.
float NavMesh::PathLength(const std::vector<Vector3>& corners) {
    float length = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) length += Vector3::Distance(corners[i - 1], corners[i]);
    return length;
}

}  // namespace platform
