// A headless run of the infinite mode: the same seed plays the same levels, and the autopilot wins the
// first one.
#include <gtest/gtest.h>

#include "infinite/InfiniteFixture.h"
#include "infinite/InfiniteSimulation.h"
#include "shell/RegisterGame.h"

namespace infinitetest {
namespace {

/// Everything a level reports but its real frame times.
nlohmann::ordered_json Outcome(const infiniteSim::LevelResult& level) {
    nlohmann::ordered_json j = infiniteSim::ToJson(level);
    for (const char* real : {"slowest_frame_ms", "mean_frame_ms", "max_frame_ms", "p99_frame_ms"})
        j.erase(real);
    return j;
}

TEST_F(InfiniteTest, TheSameSeedPlaysTheSameRun) {
    RegisterGameComponents(platform::ComponentRegistry::Global());
    infiniteSim::SimOptions options;
    options.mLevels = 2;
    options.mSeed = 21;
    const playerProfile::PlayerProfile start = playerProfile::PlayerProfile::Instance();
    const infiniteSim::SimResult first = infiniteSim::RunInfinite(options);
    playerProfile::PlayerProfile::Instance() = start;
    const infiniteSim::SimResult second = infiniteSim::RunInfinite(options);
    ASSERT_TRUE(first.mError.empty()) << first.mError;
    ASSERT_FALSE(first.mLevels.empty());
    ASSERT_EQ(first.mLevels.size(), second.mLevels.size());
    for (std::size_t i = 0; i < first.mLevels.size(); ++i) {
        EXPECT_EQ(Outcome(first.mLevels[i]), Outcome(second.mLevels[i])) << "level " << i + 1;
    }
    const infiniteSim::LevelResult& level1 = first.mLevels.front();
    EXPECT_EQ(level1.mLevel, 1);
    EXPECT_TRUE(level1.mWon);
    EXPECT_EQ(level1.mEnemies, 12);
    EXPECT_GE(level1.mPeakUnits, 12 + 3 + 6);
    EXPECT_GT(level1.mCoins, 0);
    EXPECT_GE(first.mHighestLevel, 1);
}

}  // namespace
}  // namespace infinitetest
