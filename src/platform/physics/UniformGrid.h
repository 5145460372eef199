// A uniform grid over the ground plane (x, z) that buckets item indices by cell, rebuilt in two passes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

/// A rectangle on the ground plane.
struct GroundRect {
    float minX = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxZ = 0.0f;
};

/// Cells of one size laid over a rectangle; each cell lists the items whose rectangle touches it, in
/// ascending item order. Rebuilding reuses the storage, so a steady number of items allocates nothing.
class UniformGrid {
  public:
    static constexpr int MAX_CELLS_PER_AXIS = 256;  ///< wider areas get larger cells

    /// Lays cells of about `cellSize` world units over the area (at least one cell).
    void Layout(GroundRect area, float cellSize);

    /// Buckets the items `ids` (ascending) by the cells their rectangle `rectOf(id)` touches.
    template <class RectOf>
    void Fill(std::span<const std::uint32_t> ids, RectOf rectOf) {
        mStart.assign(static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight) + 1, 0u);
        for (std::uint32_t id : ids) ForCells(rectOf(id), [this](std::size_t cell) { ++mStart[cell + 1]; });
        for (std::size_t i = 1; i < mStart.size(); ++i) mStart[i] += mStart[i - 1];
        mItems.resize(mStart.back());
        mCursor.assign(mStart.begin(), mStart.end() - 1);
        for (std::uint32_t id : ids) {
            ForCells(rectOf(id), [this, id](std::size_t cell) { mItems[mCursor[cell]++] = id; });
        }
    }

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    float CellSize() const { return mCellSize; }
    float MinX() const { return mArea.minX; }
    float MinZ() const { return mArea.minZ; }
    /// The cell column of x, clamped to the grid.
    int CellX(float x) const { return Clamp(x - mArea.minX, mWidth); }
    int CellZ(float z) const { return Clamp(z - mArea.minZ, mHeight); }
    GroundRect CellRect(int cx, int cz) const {
        const float x = mArea.minX + static_cast<float>(cx) * mCellSize;
        const float z = mArea.minZ + static_cast<float>(cz) * mCellSize;
        return {x, z, x + mCellSize, z + mCellSize};
    }
    std::span<const std::uint32_t> Items(int cx, int cz) const {
        const std::size_t cell = CellIndex(cx, cz);
        return {mItems.data() + mStart[cell], mItems.data() + mStart[cell + 1]};
    }
    /// Every cell's items one cell after another (row by row along x); cell (cx, cz) holds the stretch
    /// [Begin(cx, cz), Begin(cx, cz) + Items(cx, cz).size()).
    std::span<const std::uint32_t> AllItems() const { return mItems; }
    std::size_t Begin(int cx, int cz) const { return mStart[CellIndex(cx, cz)]; }

  private:
    std::size_t CellIndex(int cx, int cz) const {
        return static_cast<std::size_t>(cz) * static_cast<std::size_t>(mWidth) + static_cast<std::size_t>(cx);
    }
    int Clamp(float offset, int cells) const {
        const float cell = offset * mInvCellSize;
        if (!(cell > 0.0f)) return 0;  // also NaN
        // Truncation is the floor for positive values.
        return cell >= static_cast<float>(cells - 1) ? cells - 1 : static_cast<int>(cell);
    }
    template <class Fn>
    void ForCells(const GroundRect& r, Fn fn) const {
        const int x0 = CellX(r.minX);
        const int x1 = CellX(r.maxX);
        const int z0 = CellZ(r.minZ);
        const int z1 = CellZ(r.maxZ);
        for (int cz = z0; cz <= z1; ++cz) {
            const std::size_t row = static_cast<std::size_t>(cz) * static_cast<std::size_t>(mWidth);
            for (int cx = x0; cx <= x1; ++cx) fn(row + static_cast<std::size_t>(cx));
        }
    }

    GroundRect mArea;
    float mCellSize = 1.0f;  ///< world units; side of a cell
    float mInvCellSize = 1.0f;
    int mWidth = 1;                             ///< cells along x
    int mHeight = 1;                            ///< cells along z
    std::vector<std::uint32_t> mStart{0u, 0u};  ///< mItems range of cell c: [mStart[c], mStart[c + 1])
    std::vector<std::uint32_t> mItems;
    std::vector<std::uint32_t> mCursor;
};

}  // namespace platform
