// The thread's processor clock, and the worst and the percentile frame of a run's recorded frame times.
#include "platform/time/FrameTimes.h"

#include <time.h>

#include <algorithm>
#include <cmath>

namespace platform {

double CpuStopwatch::ThreadMilliseconds() {
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return 0.0;
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double FrameTimes::MaxMilliseconds() const {
    return mMilliseconds.empty() ? 0.0 : *std::max_element(mMilliseconds.begin(), mMilliseconds.end());
}

double FrameTimes::PercentileMilliseconds(double percent) const {
    if (mMilliseconds.empty()) return 0.0;
    const double share = std::clamp(percent, 0.0, 100.0) / 100.0;
    const auto n = static_cast<double>(mMilliseconds.size());
    // Rank 1 is the fastest frame; a share of 0 still names a recorded frame.
    const auto rank = static_cast<std::size_t>(std::max(1.0, std::ceil(share * n - 1e-9)));
    std::vector<double> sorted = mMilliseconds;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(rank - 1), sorted.end());
    return sorted[rank - 1];
}

}  // namespace platform
