// The few points furthest along the field (z) in one direction, kept without allocating: the front line of
// a side is the mean of its foremost units.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/core/Math.h"

namespace platform {

/// Keeps the N points with the largest z × sign; ties keep the first offered, so the answer follows the
/// order the points are offered in (the tag index's creation order).
template <int N>
struct Foremost {
    std::array<Vector3, N> points{};
    int count = 0;
    float sign = 1.0f;  ///< +1 keeps the largest z, −1 the smallest

    void Offer(Vector3 p) {
        const float key = p.z * sign;
        int at = count;
        while (at > 0 && points[static_cast<std::size_t>(at - 1)].z * sign < key) --at;
        if (at >= N) return;
        for (int i = std::min(count, N - 1); i > at; --i)
            points[static_cast<std::size_t>(i)] = points[static_cast<std::size_t>(i - 1)];
        points[static_cast<std::size_t>(at)] = p;
        count = std::min(count + 1, N);
    }
    Vector3 Sum() const {
        Vector3 sum;
        for (int i = 0; i < count; ++i) sum += points[static_cast<std::size_t>(i)];
        return sum;
    }
    /// Only with at least one point.
    Vector3 Mean() const { return Sum() / static_cast<float>(count); }
    /// The mean of the points no further than `reach` along z behind the foremost one; only with at least
    /// one point. A straggler far behind the leaders does not drag the front back.
    Vector3 MeanWithin(float reach) const {
        Vector3 sum;
        int taken = 0;
        for (int i = 0; i < count; ++i) {
            const Vector3& p = points[static_cast<std::size_t>(i)];
            if ((points[0].z - p.z) * sign > reach) break;
            sum += p;
            ++taken;
        }
        return sum / static_cast<float>(taken);
    }
};

}  // namespace platform
