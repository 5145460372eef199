// The analytics stand-in: one JSON line per event in "analytics.jsonl", and replaceable sinks.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/io/Clock.h"
#include "platform/io/DataFolder.h"
#include "platform/io/TempFolder.h"
#include "platform/services/Analytics.h"

namespace {

using platform::services::AnalyticsEvent;
using platform::services::AnalyticsSink;

// Points the data folder at a temporary one and the clock at a manual one, so a test can read back
// exactly what was sent and when. Both are process-wide settings, so TearDown has to undo them
// before the fixture's members are destroyed.
class AnalyticsSinkTest : public testing::Test {
  protected:
    void SetUp() override {
        mOldFolder = platform::DataFolder::Get();
        ASSERT_TRUE(platform::DataFolder::Set(mFolder.Path()));
        platform::Clock::SetCurrent(&mClock);
    }
    void TearDown() override {
        platform::Clock::SetCurrent(nullptr);
        // A test may have installed a sink that lived on its own stack, and the pointer would
        // dangle after the test body ends.
        AnalyticsSink::SetCurrent(nullptr);
        if (!mOldFolder.empty()) platform::DataFolder::Set(mOldFolder);
    }

    iotest::TempFolder mFolder;
    platform::ManualClock mClock{platform::DateTime::FromParts(2026, 1, 2, 3, 4, 5)};
    std::filesystem::path mOldFolder;
};

TEST_F(AnalyticsSinkTest, EachEventIsOneJsonLineWithItsUtcTime) {
    AnalyticsSink& sink = AnalyticsSink::Current();
    sink.Send({"UserProcess", "UnlockLvl", 4});
    // Sixty seconds turn 03:04:05 into 03:05:05, which shows that the time is taken per event and
    // not once per sink.
    mClock.AdvanceSeconds(60);
    sink.Send({"Buy_Gold_\"2\"", "none", -1});

    std::ifstream in(mFolder / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    // Parsing line by line throws if an event spreads over several lines, and the quotes in the
    // second name must come back unescaped.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (nlohmann::json{{"name", "UserProcess"},
                                        {"parameter", "UnlockLvl"},
                                        {"value", 4},
                                        {"time", "2026-01-02T03:04:05Z"}}));
    EXPECT_EQ(lines[1]["name"], "Buy_Gold_\"2\"");
    EXPECT_EQ(lines[1]["value"], -1);
    EXPECT_EQ(lines[1]["time"], "2026-01-02T03:05:05Z");
}

TEST_F(AnalyticsSinkTest, AnInstalledSinkReplacesTheFile) {
    platform::services::RecordingAnalyticsSink recording;
    AnalyticsSink::SetCurrent(&recording);
    AnalyticsSink::Current().Send({"SkipIntro", "SkipIntro", 1});
    EXPECT_EQ(recording.mEvents, (std::vector<AnalyticsEvent>{{"SkipIntro", "SkipIntro", 1}}));
    // The folder is new for this test, so a file here could only come from the event just sent.
    EXPECT_FALSE(std::filesystem::exists(mFolder / "analytics.jsonl"));
}

}  // namespace
