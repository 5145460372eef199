// Nearest-by-tag search: rings of grid cells outward from the point until no closer cell can exist.
#include "platform/physics/TagIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/World.h"

namespace platform {
namespace {

/// Objects per cell the automatic cell size aims at.
constexpr float AUTO_OBJECTS_PER_CELL = 2.0f;
/// Farther virtual cells than this are treated as this far: keeps the ring arithmetic in range.
constexpr float FAR_CELL = 1.0e6f;

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

struct TagIndex::Best {
    GameObject* object = nullptr;
    float sqrDistance = std::numeric_limits<float>::infinity();
    std::uint32_t order = std::numeric_limits<std::uint32_t>::max();
};

void TagIndex::Rebuild(const World& world, float cellSize) {
    mEntries.clear();
    mObjectIds.clear();
    mIds.clear();
    world.ForEachWithTag(mTag, [this](GameObject& o) {
        mEntries.push_back({o.GetTransform().Position(), &o});
        mObjectIds.push_back(o.Id());
    });
    GroundRect area{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (std::uint32_t i = 0; i < mEntries.size(); ++i) {
        const Vector3 p = mEntries[i].position;
        if (!IsFinite(p)) continue;  // never the nearest of anything
        mIds.push_back(i);
        area = {std::min(area.minX, p.x), std::min(area.minZ, p.z), std::max(area.maxX, p.x),
                std::max(area.maxZ, p.z)};
    }
    if (mIds.empty()) area = {};
    const float width = area.maxX - area.minX;
    const float depth = area.maxZ - area.minZ;
    if (cellSize <= 0.0f) {
        const float spread = std::max(width, 1.0f) * std::max(depth, 1.0f);
        cellSize = std::sqrt(spread * AUTO_OBJECTS_PER_CELL /
                             static_cast<float>(std::max<std::size_t>(mIds.size(), 1)));
    }
    mGrid.Layout(area, cellSize);
    const float reach =
        std::max({std::fabs(area.minX), std::fabs(area.maxX), std::fabs(area.minZ), std::fabs(area.maxZ)});
    mMargin = mGrid.CellSize() * 1e-3f + reach * 1e-5f;
    mGrid.Fill(mIds, [this](std::uint32_t id) {
        const Vector3 p = mEntries[id].position;
        return GroundRect{p.x, p.z, p.x, p.z};
    });
    const auto items = mGrid.AllItems();
    mPlaced.resize(items.size());
    for (std::size_t k = 0; k < items.size(); ++k) mPlaced[k] = {mEntries[items[k]].position, items[k]};
}

bool TagIndex::Considers(const Entry& e) const {
    const GameObject& o = *e.object;
    return !o.IsDestroying() && o.ActiveInHierarchy() && o.CompareTag(mTag);
}

float TagIndex::CellBound(int cx, int cz, Vector3 point) const {
    // Squared ground distance to the cell grown by the margin: never above the distance of anything in it.
    const GroundRect r = mGrid.CellRect(cx, cz);
    const float left = r.minX - mMargin;
    const float right = r.maxX + mMargin;
    const float bottom = r.minZ - mMargin;
    const float top = r.maxZ + mMargin;
    const float dx = point.x < left ? left - point.x : (point.x > right ? point.x - right : 0.0f);
    const float dz = point.z < bottom ? bottom - point.z : (point.z > top ? point.z - top : 0.0f);
    return dx * dx + dz * dz;
}

float TagIndex::LineGap(long long line, float p, float origin) const {
    // The same sums as CellRect and CellBound, so that the gap equals the one CellBound finds.
    const float low = origin + static_cast<float>(line) * mGrid.CellSize();
    const float high = low + mGrid.CellSize();
    const float lower = low - mMargin;
    const float upper = high + mMargin;
    return p < lower ? lower - p : (p > upper ? p - upper : 0.0f);
}

bool TagIndex::ClipToReach(long long line, float p, float origin, float q, float qOrigin, float reach,
                           long long& first, long long& last) const {
    // A cell of this line lies at least `gap` away across it: CellBound can only pass it when the gap
    // alone does (adding the other axis never makes the float sum smaller).
    const float gap = LineGap(line, p, origin);
    const float across = gap * gap;
    if (across > reach) return false;
    // Along the line a passing cell lies within the rest of the reach; the band is widened by a cell on
    // each side so that rounding can only let more cells through to CellBound's own check.
    const double along = std::sqrt(static_cast<double>(reach) - static_cast<double>(across)) + mMargin;
    const double size = mGrid.CellSize();
    const double from = std::floor((static_cast<double>(q) - along - qOrigin) / size) - 1.0;
    const double to = std::floor((static_cast<double>(q) + along - qOrigin) / size) + 1.0;
    first = std::max(first, static_cast<long long>(std::max(from, static_cast<double>(first))));
    last = std::min(last, static_cast<long long>(std::min(to, static_cast<double>(last))));
    return first <= last;
}

float TagIndex::RingGap(long long pcx, long long pcz, long long ring, Vector3 point) const {
    // Everything at ring `ring` or beyond lies outside the block of the rings inside it. The block's
    // edges shrink by the margin before subtracting, so that rounding can only make the gap smaller.
    const float size = mGrid.CellSize();
    const float left = mGrid.MinX() + static_cast<float>(pcx - ring + 1) * size + mMargin;
    const float right = mGrid.MinX() + static_cast<float>(pcx + ring) * size - mMargin;
    const float bottom = mGrid.MinZ() + static_cast<float>(pcz - ring + 1) * size + mMargin;
    const float top = mGrid.MinZ() + static_cast<float>(pcz + ring) * size - mMargin;
    return std::min({point.x - left, right - point.x, point.z - bottom, top - point.z});
}

void TagIndex::VisitCell(int cx, int cz, Vector3 point, ObjectFilter filter, Best& best) const {
    const std::size_t count = mGrid.Items(cx, cz).size();
    if (count == 0 || (best.object && CellBound(cx, cz, point) > best.sqrDistance)) return;
    const Placed* placed = mPlaced.data() + mGrid.Begin(cx, cz);
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t id = placed[k].id;
        const float d = SqrDistance(placed[k].position, point);
        if (!std::isfinite(d)) continue;
        if (d > best.sqrDistance || (d == best.sqrDistance && id > best.order)) continue;
        const Entry& e = mEntries[id];
        if (!Considers(e) || !filter(*e.object)) continue;
        best = {e.object, d, id};
    }
}

void TagIndex::TryHint(const GameObject& hint, Vector3 point, ObjectFilter filter, Best& best) const {
    const auto found = std::lower_bound(mObjectIds.begin(), mObjectIds.end(), hint.Id());
    if (found == mObjectIds.end()) return;
    const Entry& e = mEntries[static_cast<std::size_t>(found - mObjectIds.begin())];
    if (e.object != &hint) return;  // not in the snapshot
    const float d = SqrDistance(e.position, point);
    // Exactly what the grid search would make of the same entry, so starting from it changes nothing.
    if (!std::isfinite(d) || !Considers(e) || !filter(*e.object)) return;
    best = {e.object, d, static_cast<std::uint32_t>(found - mObjectIds.begin())};
}

void TagIndex::VisitRowsWithinBest(long long pcz, Vector3 point, ObjectFilter filter, Best& best) const {
    const long long w = mGrid.Width();
    const long long h = mGrid.Height();
    // A row that no cell of can reach the best distance, or whose reach misses the grid, ends its
    // direction: rows farther out lie farther away, and the best distance only shrinks. The rows are
    // visited outward in both directions in turn, so that the best shrinks early; which cells are
    // visited in which order never changes the answer, only how soon the rest can be passed by.
    const auto visitRow = [&](long long cz) {
        long long x0 = 0;
        long long x1 = w - 1;
        if (!ClipToReach(cz, point.z, mGrid.MinZ(), point.x, mGrid.MinX(), best.sqrDistance, x0, x1))
            return false;
        for (long long cx = x0; cx <= x1; ++cx) {
            VisitCell(static_cast<int>(cx), static_cast<int>(cz), point, filter, best);
        }
        return true;
    };
    long long up = std::clamp(pcz, 0LL, h);
    long long down = std::min(pcz, h) - 1;
    bool upOpen = up < h;
    bool downOpen = down >= 0;
    while (upOpen || downOpen) {
        if (upOpen) upOpen = visitRow(up) && ++up < h;
        if (downOpen) downOpen = visitRow(down) && --down >= 0;
    }
}

GameObject* TagIndex::FindNearest(Vector3 point, ObjectFilter filter, const GameObject* hint) const {
    if (mIds.empty() || !IsFinite(point)) return nullptr;
    const float size = mGrid.CellSize();
    auto virtualCell = [size](float offset) {
        return static_cast<long long>(std::floor(std::clamp(offset / size, -FAR_CELL, FAR_CELL)));
    };
    const long long pcx = virtualCell(point.x - mGrid.MinX());
    const long long pcz = virtualCell(point.z - mGrid.MinZ());
    const long long w = mGrid.Width();
    const long long h = mGrid.Height();
    auto outside = [](long long c, long long n) { return c < 0 ? -c : (c >= n ? c - (n - 1) : 0); };
    const long long firstRing = std::max(outside(pcx, w), outside(pcz, h));
    const long long lastRing = std::max({pcx, w - 1 - pcx, pcz, h - 1 - pcz});

    Best best;
    if (hint) TryHint(*hint, point, filter, best);
    if (best.object) {
        VisitRowsWithinBest(pcz, point, filter, best);
        return best.object;
    }
    auto visit = [&](long long cx, long long cz) {
        if (cx >= 0 && cx < w && cz >= 0 && cz < h) {
            VisitCell(static_cast<int>(cx), static_cast<int>(cz), point, filter, best);
        }
    };
    for (long long ring = firstRing; ring <= lastRing; ++ring) {
        if (best.object && ring > 0) {
            const float gap = RingGap(pcx, pcz, ring, point);
            if (gap > 0.0f && gap * gap > best.sqrDistance) break;
        }
        if (ring == 0) {
            visit(pcx, pcz);
            continue;
        }
        // Of each side of the ring, only the stretch that can reach within the best distance so far.
        for (long long cz : {pcz - ring, pcz + ring}) {
            if (cz < 0 || cz >= h) continue;
            long long x0 = std::max(pcx - ring, 0LL);
            long long x1 = std::min(pcx + ring, w - 1);
            if (best.object &&
                !ClipToReach(cz, point.z, mGrid.MinZ(), point.x, mGrid.MinX(), best.sqrDistance, x0, x1)) {
                continue;
            }
            for (long long cx = x0; cx <= x1; ++cx) visit(cx, cz);
        }
        for (long long cx : {pcx - ring, pcx + ring}) {
            if (cx < 0 || cx >= w) continue;
            long long z0 = std::max(pcz - ring + 1, 0LL);
            long long z1 = std::min(pcz + ring - 1, h - 1);
            if (best.object &&
                !ClipToReach(cx, point.x, mGrid.MinX(), point.z, mGrid.MinZ(), best.sqrDistance, z0, z1)) {
                continue;
            }
            for (long long cz = z0; cz <= z1; ++cz) visit(cx, cz);
        }
    }
    return best.object;
}

}  // namespace platform
