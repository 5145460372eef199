// The analytics wrapper: every operation's event, and the start-up of messaging and remote configuration.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "profile/ProfileFixture.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsMng.h"
#include "support/LogGuard.h"

namespace profiletest {
namespace {

using GameFeatures::AnalyticsMng;
using platform::services::AnalyticsEvent;
using platform::services::FetchStatus;

// One wrapper operation with the complete event it has to send: name, parameter and value.
struct OperationCase {
    const char* name;
    std::function<void(AnalyticsMng&)> call;
    AnalyticsEvent sent;
};

using AnalyticsMngTest = ProfileTest;

TEST_F(AnalyticsMngTest, EveryOperationSendsItsEvent) {
    // Where the number goes differs between operations. A lost battle 12 puts it in both name and
    // value (Fail_Lvl_12, 12), while troop 51 puts it in the parameter (ID_51) and sends the value
    // 1. A negative number is passed on as it is.
    const OperationCase cases[] = {
        {"any event",
         [](AnalyticsMng& a) { a.LogEvent("IdleReward", "RewardCoin", 640); },
         {"IdleReward", "RewardCoin", 640}},
        {"battle won", [](AnalyticsMng& a) { a.LogLvlUnlockEvent(9); }, {"UserProcess", "UnlockLvl", 9}},
        {"battle lost", [](AnalyticsMng& a) { a.LogLvlLoseEvent(12); }, {"Fail_Lvl_12", "Lvl", 12}},
        {"tutorial", [](AnalyticsMng& a) { a.LogUserPassTut(); }, {"TutorialDone", "Lvl", 1}},
        {"troop", [](AnalyticsMng& a) { a.LogUserUnlockTroop(51); }, {"TroopUnlock", "ID_51", 1}},
        {"portal", [](AnalyticsMng& a) { a.LogUserUnlockPortal(2); }, {"PortalUnlock", "ID_2", 1}},
        {"roulette", [](AnalyticsMng& a) { a.LogUserPlayRolette(1, 25); }, {"PlayRoulette", "Reward_1", 25}},
        {"mission",
         [](AnalyticsMng& a) { a.LogUserPlayDoneDailyMission(0, 300); },
         {"DailyMission", "Reward_0", 300}},
        {"formation", [](AnalyticsMng& a) { a.LogUserUnlockForm(3); }, {"UnlockForm", "Form_3", 1}},
        {"negative numbers", [](AnalyticsMng& a) { a.LogLvlLoseEvent(-4); }, {"Fail_Lvl_-4", "Lvl", -4}},
    };
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.name);
        mEvents.mEvents.clear();
        c.call(AnalyticsMng::Instance());
        // The list was emptied before the call and is compared as a whole, so a second event fails
        // the case just as a wrong one does.
        EXPECT_EQ(mEvents.mEvents, std::vector<AnalyticsEvent>{c.sent});
    }
}

TEST_F(AnalyticsMngTest, ReachPointsHaveTheirParameters) {
    namespace events = GameFeatures::analyticsEvent;
    // Battles 2 and 3 have a parameter of their own and the listed later ones share another. The
    // last loop takes neighbours such as 5, 49 and 51, to show that battles between the points
    // give no value.
    for (int battle : {2, 3}) EXPECT_EQ(events::ReachPointParameter(battle), "Lvl") << battle;
    for (int battle : {4, 6, 8, 10, 15, 20, 30, 50})
        EXPECT_EQ(events::ReachPointParameter(battle), "Lvl10") << battle;
    for (int battle : {1, 5, 7, 11, 49, 51, 100})
        EXPECT_EQ(events::ReachPointParameter(battle), std::nullopt) << battle;
}

struct FetchCase {
    FetchStatus status;
    const char* line;
};

TEST_F(AnalyticsMngTest, StartUpFetchesRemoteValuesAndReportsTheOutcome) {
    const FetchCase cases[] = {
        {FetchStatus::Success, "Remote data loaded and ready"},
        {FetchStatus::Pending, "Latest Fetch call still pending."},
        {FetchStatus::Throttled, "Fetch throttled until 2026-03-10T13:00:00Z"},
        {FetchStatus::Failure, "Fetch failed for unknown reason"},
    };
    // Lowered to Debug so that the outcome lines are not filtered out before the checks look for
    // them.
    platform::log::SetLevel(platform::log::Level::Debug);
    for (const FetchCase& c : cases) {
        SCOPED_TRACE(c.line);
        // The time matters for the throttled case, whose line must show it as 13:00 UTC. Init is
        // run anew for each outcome on the same instance.
        mRemote.mFetchOutcome = {c.status, platform::DateTime::FromParts(2026, 3, 10, 13)};
        AnalyticsMng::Instance().Init();
        EXPECT_TRUE(AnalyticsMng::Instance().ServicesReady());
        EXPECT_TRUE(testsupport::Logged(c.line));
    }
}

TEST_F(AnalyticsMngTest, UnavailableServicesStartNothingButEventsStillGo) {
    // The start-up is meant to log an error here; this object counts it, and exactly one is
    // expected.
    testsupport::ExpectLogErrors expected;
    mRemote.mDependencyStatus = 2;
    // The fetch is set to fail so that it would leave a line if it were made. The missing "Fetch
    // failed" line then shows that start-up stopped at the dependency check.
    mRemote.mFetchOutcome.mStatus = FetchStatus::Failure;
    AnalyticsMng& analytics = AnalyticsMng::Instance();
    analytics.Init();
    EXPECT_EQ(expected.Count(), 1);
    EXPECT_TRUE(testsupport::Logged("status 2"));
    EXPECT_FALSE(testsupport::Logged("Fetch failed"));
    analytics.LogUserUnlockForm(1);
    EXPECT_EQ(mEvents.mEvents.size(), 1u);
    mRemote.mDependencyStatus = platform::services::DEPENDENCIES_AVAILABLE;
}

TEST_F(AnalyticsMngTest, CompletionsContinueThroughTheMainThreadQueue) {
    std::deque<std::function<void()>> mainThread;
    mRemote.mFetchOutcome.mStatus = FetchStatus::Pending;
    // With a queue given, Init hands its completions over instead of running them. Nothing may
    // have been reported when it returns, which the next check confirms.
    AnalyticsMng::Instance().Init(
        [&mainThread](std::function<void()> work) { mainThread.push_back(std::move(work)); });
    EXPECT_FALSE(testsupport::Logged("still pending"));
    int steps = 0;
    while (!mainThread.empty()) {
        // The entry is taken out of the queue before it runs, because running it can add the next
        // completion to the same queue. The loop ends once a completion adds nothing more.
        auto work = std::move(mainThread.front());
        mainThread.pop_front();
        work();
        ++steps;
    }
    EXPECT_EQ(steps, 3);  // dependency check, defaults registered, fetch done
    EXPECT_TRUE(testsupport::Logged("Latest Fetch call still pending."));
    AnalyticsMng::Instance().Init();  // back to running completions at once for later tests
}

TEST_F(AnalyticsMngTest, MessagingNoticesOnlyReachTheDebugLog) {
    platform::log::SetLevel(platform::log::Level::Debug);
    AnalyticsMng::Instance().Init();
    // The arrival of a token is logged but its text must not be, so the test looks for the notice
    // and for the absence of the token itself. For a message, the sender is part of the line.
    mMessaging.DeliverToken("secret-token-123");
    mMessaging.DeliverMessage("ironvale-news");
    EXPECT_TRUE(testsupport::Logged("Received Registration Token"));
    EXPECT_FALSE(testsupport::Logged("secret-token-123"));
    EXPECT_TRUE(testsupport::Logged("Received a new message from: ironvale-news"));
    // Neither notice may turn into an analytics event.
    EXPECT_TRUE(mEvents.mEvents.empty());
}

}  // namespace
}  // namespace profiletest
