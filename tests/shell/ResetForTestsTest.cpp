// The reset between two tests: the profile, the folders, the service stand-ins and the counters go back to
// their start, and the daily missions hear coin spending again once used after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "features/DailyMission.h"
#include "platform/fx/AudioOutput.h"
#include "platform/io/Clock.h"
#include "platform/io/DataFolder.h"
#include "platform/io/TempFolder.h"
#include "platform/services/Analytics.h"
#include "platform/services/Leaderboard.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/RewardedVideo.h"
#include "platform/ui/Screen.h"
#include "profile/Inventory.h"
#include "profile/PlayerProfile.h"
#include "shell/ResetForTests.h"
#include "support/LogGuard.h"

namespace {

using GameFeatures::DailyMissionSystem;
using playerProfile::Inventory;

// Each value is first moved off its default, for example the battle id to 7 where a fresh profile
// has 1, so the checks cannot pass without the reset doing its work.
TEST(ResetForTests, TheProfileTheFoldersAndTheScreenGoBackToTheirStart) {
    iotest::TempFolder folder;
    ASSERT_TRUE(platform::DataFolder::Set(folder.Path()));
    playerProfile::PlayerProfile::Instance().mCurrentBattleID = 7;
    platform::Screen::SetSize(100, 200);
    ResetForTests();
    EXPECT_EQ(playerProfile::PlayerProfile::Instance().mCurrentBattleID, 1);
    EXPECT_TRUE(platform::DataFolder::Get().empty());
    EXPECT_EQ(platform::Screen::Size().x, static_cast<float>(platform::Screen::DEFAULT_WIDTH));
}

namespace services = platform::services;

/// What one test might leave behind in the engine's stand-ins and counters.
void LeaveEverythingChanged(platform::Clock& clock, services::AnalyticsSink& sink) {
    // Two ids are drawn so that the counter is past its start; without a reset the next id could
    // not be 1.
    platform::AudioOutput::NextSourceId();
    platform::AudioOutput::NextSourceId();
    platform::Clock::SetCurrent(&clock);
    services::AnalyticsSink::SetCurrent(&sink);
    auto& board = dynamic_cast<services::LocalLeaderboard&>(services::LeaderboardService::Current());
    board.mSignInSucceeds = false;
    // Leaves a screen request pending, which the test later expects to find gone.
    board.ShowAchievementsUI();
    auto& config = dynamic_cast<services::LocalRemoteConfig&>(services::RemoteConfigService::Current());
    config.SetDefaults({{"prices", "old"}}, [] {});
    // One past the available status, simply to have a value that differs from the one the reset
    // must restore.
    config.mDependencyStatus = services::DEPENDENCIES_AVAILABLE + 1;
    auto& video = dynamic_cast<services::LocalRewardedVideo&>(services::RewardedVideoService::Current());
    video.mVideoSeconds = 1.0f;
    video.mVideoAvailable = false;
}

TEST(ResetForTests, TheServiceStandInsAndCountersOfOneTestAreGoneForTheNext) {
    // Declared outside the loop so that both runs install the same objects and neither is
    // destroyed while it is current.
    platform::ManualClock clock{platform::DateTime::FromParts(2030, 6, 1)};
    services::RecordingAnalyticsSink sink;
    // An untouched instance supplies the expected video length, so the test follows the default if
    // it changes.
    const services::LocalRewardedVideo freshVideo;
    // The second run shows that the reset works repeatedly in one process and does not lean on
    // something that is set up only once.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first run" : "the same again in the same process");
        LeaveEverythingChanged(clock, sink);
        ResetForTests();

        EXPECT_EQ(platform::AudioOutput::NextSourceId(), 1u);
        EXPECT_NE(&platform::Clock::Current(), &clock);
        EXPECT_NE(&services::AnalyticsSink::Current(), &sink);
        EXPECT_NE(dynamic_cast<services::JsonLinesAnalyticsSink*>(&services::AnalyticsSink::Current()),
                  nullptr);
        // The services are fetched again after the reset, so the checks hold whether it restores
        // the old object or puts a new one in its place.
        auto& board = dynamic_cast<services::LocalLeaderboard&>(services::LeaderboardService::Current());
        EXPECT_TRUE(board.mSignInSucceeds);
        EXPECT_EQ(board.TakeScreenRequest(), services::LocalLeaderboard::Screen::NONE);
        auto& config = dynamic_cast<services::LocalRemoteConfig&>(services::RemoteConfigService::Current());
        EXPECT_FALSE(config.GetValue("prices"));
        EXPECT_EQ(config.mDependencyStatus, services::DEPENDENCIES_AVAILABLE);
        auto& video = dynamic_cast<services::LocalRewardedVideo&>(services::RewardedVideoService::Current());
        EXPECT_EQ(video.mVideoSeconds, freshVideo.mVideoSeconds);
        EXPECT_TRUE(video.mVideoAvailable);
    }
}

TEST(ResetForTests, AMessagingSubscriberOfOneTestHearsNothingOfTheNext) {
    int heard = 0;
    // The subscriber refers to a local of this test. If it outlived the reset, a later message
    // would write to a variable that no longer exists.
    services::MessagingService::Current().Subscribe([&heard](const std::string&) { ++heard; }, {});
    ResetForTests();
    dynamic_cast<services::LocalMessaging&>(services::MessagingService::Current()).DeliverToken("token");
    EXPECT_EQ(heard, 0);
}

TEST(ResetForTests, TheAnalyticsFileSinkWarnsAgainAfterAReset) {
    // Counts matching lines in the whole log so far, so the result is a running total: 1 before
    // the reset and 2 after it, not 1 each time.
    const auto warnings = [] {
        const auto& lines = testsupport::LoggedLines();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("analytics events are not recorded") != std::string::npos;
        });
    };
    // A folder where the events file should be: it cannot be opened for writing.
    iotest::TempFolder folder;
    std::filesystem::create_directory(folder.Path() / services::JsonLinesAnalyticsSink::FILE_NAME);
    ASSERT_TRUE(platform::DataFolder::Set(folder.Path()));
    // Both sends fail to open the file, but only the first one warns.
    services::AnalyticsSink::Current().Send({"Probe", "none", 1});
    services::AnalyticsSink::Current().Send({"Probe", "none", 2});
    EXPECT_EQ(warnings(), 1) << "once until the reset";
    ResetForTests();
    // The reset also cleared the data folder, so it must be set again for the sink to meet the
    // same blocked path.
    ASSERT_TRUE(platform::DataFolder::Set(folder.Path()));
    services::AnalyticsSink::Current().Send({"Probe", "none", 3});
    EXPECT_EQ(warnings(), 2);
    // Lets go of the data folder before the temporary folder is destroyed at the end of the scope.
    ResetForTests();
}

TEST(ResetForTests, TheDailyMissionsSubscribeToCoinSpendingAgainAfterAReset) {
    iotest::TempFolder folder;
    // The first use subscribes to coin spending. Expecting exactly 1 listener also relies on
    // earlier tests having left none behind.
    DailyMissionSystem::Instance();
    ASSERT_EQ(Inventory::CoinSpendListeners().Count(), 1u);
    ResetForTests();
    EXPECT_TRUE(Inventory::CoinSpendListeners().Empty());

    ASSERT_TRUE(platform::DataFolder::Set(folder.Path()));
    DailyMissionSystem& missions = DailyMissionSystem::Instance();
    // A second use on purpose: the count below must remain 1, since two subscriptions would count
    // each coin twice.
    DailyMissionSystem::Instance();
    EXPECT_EQ(Inventory::CoinSpendListeners().Count(), 1u) << "one subscription, however often it is used";
    GameFeatures::DailyMission spend;
    spend.mId = 1;
    spend.mType = GameFeatures::MISSION_USE_COIN;
    // The 30 coins spent below stay under this requirement of 100, so the mission is still in
    // progress when it is checked. With a doubled subscription the progress would read 60.
    spend.mRequirement = 100;
    GameFeatures::DailyMissionConfig config;
    config.mListMission = {spend};
    config.mDayOfYear = 1;
    // The assignment copies the config, so the progress has to be read back through the mission
    // system and not from the local variable.
    missions.mMissionConfig = config;
    Inventory::CoinSpendListeners().Invoke(30);
    EXPECT_EQ(missions.mMissionConfig->mListMission[0].mCurrentProcess, 30);
    // Drops the subscription and the data folder again, so the next test starts without either.
    ResetForTests();
}

}  // namespace
