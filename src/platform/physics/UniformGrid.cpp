// Laying out the ground-plane grid and mapping coordinates to cells.
#include "platform/physics/UniformGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

void UniformGrid::Layout(GroundRect area, float cellSize) {
    mArea = area;
    // Extents of far-flung items can overflow; the largest float keeps the arithmetic finite.
    auto extent = [](float lo, float hi) {
        return std::clamp(hi - lo, 0.0f, std::numeric_limits<float>::max());
    };
    const float width = extent(area.minX, area.maxX);
    const float depth = extent(area.minZ, area.maxZ);
    float size = std::isfinite(cellSize) && cellSize > 0.0f ? cellSize : 1.0f;
    size = std::max({size, width / MAX_CELLS_PER_AXIS, depth / MAX_CELLS_PER_AXIS});
    mCellSize = size;
    mInvCellSize = 1.0f / size;
    auto cellsFor = [size](float span) {
        return std::clamp(static_cast<int>(std::ceil(span / size)), 1, MAX_CELLS_PER_AXIS);
    };
    mWidth = cellsFor(width);
    mHeight = cellsFor(depth);
}

}  // namespace platform
