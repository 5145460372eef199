// The spatial index of the objects of one tag, answering "the nearest one" exactly as a full scan would.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/UniformGrid.h"

namespace platform {

class GameObject;
class World;

/// A borrowed test on objects: wraps any callable `bool(GameObject&)` without copying or allocating.
/// Only for passing down a call: it must not outlive the callable. An empty filter accepts everything.
/// The test must have no side effects, since the index decides which objects it asks about.
class ObjectFilter {
  public:
    ObjectFilter() = default;
    /// Implicit, so that a lambda or a function passes straight in.
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, ObjectFilter> && !std::is_function_v<F> &&
             std::is_invocable_r_v<bool, const F&, GameObject&>) ObjectFilter(const F& fn)
        : mContext(&fn), mCall(&Call<F>) {}
    ObjectFilter(bool (*fn)(GameObject&)) : mFunction(fn) {}

    bool operator()(GameObject& object) const {
        if (mFunction) return mFunction(object);
        return mCall == nullptr || mCall(mContext, object);
    }

  private:
    template <class F>
    static bool Call(const void* fn, GameObject& object) {
        return (*static_cast<const F*>(fn))(object);
    }

    const void* mContext = nullptr;
    bool (*mCall)(const void*, GameObject&) = nullptr;
    bool (*mFunction)(GameObject&) = nullptr;
};

/// The squared distance both the index and the full scan compare, computed the same way by both.
inline float SqrDistance(Vector3 a, Vector3 b) {
    return (a - b).SqrMagnitude();
}

/// A snapshot of the active objects of one tag (creation order, positions) bucketed in a ground grid.
/// A query re-checks each object it considers (still active, not being destroyed, still tagged), so
/// objects that left since the snapshot are never returned; objects that arrived or moved since are seen
/// after the next rebuild.
class TagIndex {
  public:
    explicit TagIndex(std::string tag) : mTag(std::move(tag)) {}

    const std::string& Tag() const { return mTag; }
    /// Takes the snapshot. `cellSize` in world units; 0 picks one from the spread of the objects.
    void Rebuild(const World& world, float cellSize);
    /// The object with the smallest squared distance to `point` that passes `filter`; among equals the
    /// earliest created. Objects whose squared distance is not finite are never chosen. `hint` (any live
    /// object, or null) changes nothing in the answer: an earlier answer passed as the hint is tried
    /// first, and its distance then rules out most of the grid before it is looked at.
    GameObject* FindNearest(Vector3 point, ObjectFilter filter, const GameObject* hint = nullptr) const;
    std::size_t Size() const { return mEntries.size(); }

  private:
    struct Entry {
        Vector3 position;
        GameObject* object;
    };
    /// An entry's copy in the grid's order, so that a cell's candidates lie side by side in memory.
    struct Placed {
        Vector3 position;
        std::uint32_t id;  ///< index into mEntries
    };
    struct Best;

    bool Considers(const Entry& e) const;
    void TryHint(const GameObject& hint, Vector3 point, ObjectFilter filter, Best& best) const;
    void VisitCell(int cx, int cz, Vector3 point, ObjectFilter filter, Best& best) const;
    float CellBound(int cx, int cz, Vector3 point) const;
    /// Ground distance from coordinate `p` to grid line `line` (a row or a column starting at `origin`),
    /// grown by the margin.
    float LineGap(long long line, float p, float origin) const;
    /// Narrows the cells [first, last] along a line to those that may lie within `reach` (a squared
    /// distance) of the point (`p` across the line, `q` along it); false when none may.
    bool ClipToReach(long long line, float p, float origin, float q, float qOrigin, float reach,
                     long long& first, long long& last) const;
    float RingGap(long long pcx, long long pcz, long long ring, Vector3 point) const;
    /// With a best candidate already in hand: every row of cells from the point's row (`pcz`) outward,
    /// each narrowed to the cells that may lie within the best distance so far.
    void VisitRowsWithinBest(long long pcz, Vector3 point, ObjectFilter filter, Best& best) const;

    std::string mTag;
    std::vector<Entry> mEntries;                 ///< creation order, so by rising object id
    std::vector<unsigned long long> mObjectIds;  ///< per entry, its object's id: a hint is found without
                                                 ///< reading the objects themselves
    std::vector<Placed> mPlaced;                 ///< per item of the grid, in the grid's order
    std::vector<std::uint32_t> mIds;             ///< entries placed in the grid (finite positions)
    UniformGrid mGrid;
    float mMargin = 0.0f;  ///< world units; slack for rounding at cell edges, so pruning stays exact
};

}  // namespace platform
