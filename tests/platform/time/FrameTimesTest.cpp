// The worst and the percentile frame of a run: nearest rank over the recorded frames.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/time/FrameTimes.h"

namespace {

using platform::FrameTimes;

FrameTimes Of(const std::vector<double>& milliseconds) {
    FrameTimes times;
    for (double ms : milliseconds) times.Add(ms);
    return times;
}

TEST(FrameTimesTest, NoFramesReadAsZero) {
    const FrameTimes none;
    EXPECT_EQ(none.MaxMilliseconds(), 0.0);
    EXPECT_EQ(none.PercentileMilliseconds(99.0), 0.0);
}

TEST(FrameTimesTest, PercentilesTakeTheNearestRankWhateverTheOrderOfTheFrames) {
    std::vector<double> hundred;
    // 1..100 ms, recorded slowest first so that the order of the frames cannot help.
    for (int i = 100; i >= 1; --i) hundred.push_back(static_cast<double>(i));
    std::vector<double> withSpike(199, 1.0);
    withSpike.push_back(50.0);  // one slow frame in 200 stays above the 99th percentile

    struct Case {
        std::vector<double> frames;
        double percent;
        double expected;
    };
    const std::vector<Case> cases = {
        {hundred, 99.0, 99.0},  {hundred, 100.0, 100.0},  {hundred, 50.0, 50.0}, {hundred, 0.0, 1.0},
        {withSpike, 99.0, 1.0}, {withSpike, 100.0, 50.0}, {{7.5}, 99.0, 7.5},    {{3.0, 1.0}, 99.0, 3.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Of(c.frames).PercentileMilliseconds(c.percent), c.expected)
            << c.frames.size() << " frames, percentile " << c.percent;
    }
}

TEST(FrameTimesTest, TheWorstFrameIsTheLargest) {
    EXPECT_EQ(Of({2.0, 9.0, 4.0}).MaxMilliseconds(), 9.0);
}

}  // namespace

TEST(FrameTimesTest, TheProcessorStopwatchAdvancesWithWorkAndNeverGoesBack) {
    platform::CpuStopwatch watch;
    double last = watch.ElapsedMilliseconds();
    EXPECT_GE(last, 0.0);
    // Work until the thread's clock has ticked: it moves with the work done, forward only.
    volatile double sink = 0.0;
    for (long long i = 0; i < 2'000'000'000LL && watch.ElapsedMilliseconds() <= 0.0; ++i) {
        sink = sink + std::sqrt(static_cast<double>(i));
        const double now = watch.ElapsedMilliseconds();
        ASSERT_GE(now, last);
        last = now;
    }
    EXPECT_GT(watch.ElapsedMilliseconds(), 0.0);
    watch.Restart();
    EXPECT_GE(watch.ElapsedMilliseconds(), 0.0);
}

TEST(FrameTimesTest, LapsOfTheProcessorStopwatchAddUpToTheTimeSinceItStarted) {
    platform::CpuStopwatch whole;
    platform::CpuStopwatch laps;
    double sum = 0.0;
    volatile double sink = 0.0;
    // Laps until the thread's clock has ticked a few times: each lap starts where the last one ended.
    for (long long i = 0; i < 2'000'000'000LL && sum <= 2.0; ++i) {
        sink = sink + std::sqrt(static_cast<double>(i));
        if (i % 1000 != 0) continue;
        const double lap = laps.Lap();
        ASSERT_GE(lap, 0.0);
        sum += lap;
    }
    EXPECT_GT(sum, 0.0);
    // The laps' watch started after the whole one and read last before it, so it counted no more (but
    // for rounding).
    EXPECT_LE(sum, whole.ElapsedMilliseconds() + 1e-9);
}
