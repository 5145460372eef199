// Tests of the rewarded-video wrapper over a scripted service and over the local countdown stand-in: a video
// watched, one closed early, none available, failed shows and loads, and a second copy of the wrapper.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "campaign/RegisterCampaign.h"
#include "platform/EngineComponents.h"
#include "platform/core/World.h"
#include "platform/io/BuildInfo.h"
#include "platform/io/Preferences.h"
#include "platform/io/Resources.h"
#include "platform/io/TempFolder.h"
#include "platform/services/Analytics.h"
#include "platform/services/RewardedVideo.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "services/AdsServiceMng.h"
#include "services/RegisterServices.h"
#include "support/HeadlessWorld.h"
#include "support/LogGuard.h"

namespace {

using GameFeatures::AdsServiceMng;
using platform::services::LocalRewardedVideo;
using platform::services::RewardedVideoService;
using platform::services::ScriptedRewardedVideo;

// One entry for each callback that ran, so the size of the list also shows whether a callback was
// left out or ran twice.
struct Answer {
    bool watched = false;
    int value = 0;
    long long frame = -1;  ///< frame in which the callback ran
};

class AdsServiceMngTest : public testing::Test {
  protected:
    void SetUp() override {
        platform::Preferences::Open(mFolder / "prefs.json");
        platform::services::AnalyticsSink::SetCurrent(&mEvents);
    }
    // The current service and sink are process-wide pointers into this fixture. They are cleared
    // before its members are destroyed, so nothing later reaches them through a dangling pointer.
    void TearDown() override {
        RewardedVideoService::SetCurrent(nullptr);
        platform::services::AnalyticsSink::SetCurrent(nullptr);
        platform::Preferences::Close();
    }
    /// The wrapper over `service`, started.
    AdsServiceMng& Make(RewardedVideoService& service) {
        // The service is made current before the wrapper exists, because the wrapper looks for it
        // when it starts. The three frames give it time to initialize and, with a scripted
        // service, to finish its first load.
        RewardedVideoService::SetCurrent(&service);
        AdsServiceMng& ads = World().CreateObject("AdsServiceMng").AddComponent<AdsServiceMng>();
        mHeadless.StepFrames(3);
        return ads;
    }
    GameFeatures::RewardAdsCallback Recorder() {
        return [this](bool watched, int value) {
            mAnswers.push_back({watched, value, World().GetTime().FrameCount()});
        };
    }
    platform::World& World() { return mHeadless.world(); }
    /// A scripted service with nothing said yet, for a case of a table.
    ScriptedRewardedVideo& Fresh() {
        // Assigning a new value resets the outcomes and the request counter but keeps the object's
        // address, so counts such as the load requests start from zero for each case.
        mScripted = ScriptedRewardedVideo{};
        return mScripted;
    }

    // The services outlive the world and its wrappers.
    ScriptedRewardedVideo mScripted;
    LocalRewardedVideo mLocal;
    iotest::TempFolder mFolder;
    testsupport::HeadlessWorld mHeadless;
    platform::services::RecordingAnalyticsSink mEvents;
    std::vector<Answer> mAnswers;
};

TEST_F(AdsServiceMngTest, AWatchedVideoCallsBackAtTheEndOfTheFrameAndLoadsTheNextOne) {
    ScriptedRewardedVideo& service = mScripted;
    AdsServiceMng& ads = Make(service);
    ASSERT_TRUE(ads.IsRewardAdsReady());
    EXPECT_EQ(service.mGameId, ads.gameId);
    ads.ShowRewardVideo(Recorder());
    // Showing uses up the loaded video, so the wrapper is not ready again until another load has
    // finished.
    EXPECT_FALSE(ads.IsRewardAdsReady());
    ASSERT_EQ(mEvents.mEvents.size(), 1u);
    EXPECT_EQ(mEvents.mEvents[0].mName, "ShowRewardVideo");
    EXPECT_EQ(mEvents.mEvents[0].mParameter, "none");
    // Taken after the request and before the step. The callback must run inside the next frame, so
    // its frame number is this one plus 1 and not the same.
    const long long asked = World().GetTime().FrameCount();
    mHeadless.StepFrames(1);
    ASSERT_EQ(mAnswers.size(), 1u);
    EXPECT_TRUE(mAnswers[0].watched);
    EXPECT_EQ(mAnswers[0].value, 1);
    EXPECT_EQ(mAnswers[0].frame, asked + 1);
    // One request from the start of the wrapper and one made when the video ended.
    EXPECT_EQ(service.mLoadRequests, 2);
    mHeadless.StepFrames(1);
    EXPECT_TRUE(ads.IsRewardAdsReady());
}

TEST_F(AdsServiceMngTest, HowAVideoEndsDecidesWhetherItPays) {
    struct Case {
        ScriptedRewardedVideo::ShowOutcome outcome;
        bool watched;
    };
    // Only a video known to be closed early withholds the reward; an end that the service cannot
    // name pays like a watched one.
    for (const Case& c : {Case{ScriptedRewardedVideo::ShowOutcome::CLOSED_EARLY, false},
                          Case{ScriptedRewardedVideo::ShowOutcome::UNKNOWN_END, true}}) {
        ScriptedRewardedVideo& service = Fresh();
        AdsServiceMng& ads = Make(service);
        mAnswers.clear();
        service.mShowOutcomes = {c.outcome};
        ads.ShowRewardVideo(Recorder());
        mHeadless.StepFrames(2);
        ASSERT_EQ(mAnswers.size(), 1u);
        EXPECT_EQ(mAnswers[0].watched, c.watched);
        // The wrapper has to be gone before the next round, since a second copy in the same world
        // destroys itself and the new case would run without one.
        World().DestroyImmediate(ads.GetGameObject());
    }
}

TEST_F(AdsServiceMngTest, OnlyTheLatestRequestIsCalledBack) {
    ScriptedRewardedVideo& service = mScripted;
    AdsServiceMng& ads = Make(service);
    int first = 0;
    int second = 0;
    ads.ShowRewardVideo([&first](bool, int) { ++first; });
    // The second request arrives before the first is answered and takes its place, so the first
    // caller hears nothing, not even a refusal.
    ads.ShowRewardVideo([&second](bool, int) { ++second; });
    mHeadless.StepFrames(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AdsServiceMngTest, AFailedShowCallsNothingBack) {
    ScriptedRewardedVideo& service = mScripted;
    // Outcomes are scripted before the wrapper is made. The callback list stays empty after the
    // failed show: the caller is not told, and the log line is the only trace.
    service.mShowOutcomes = {ScriptedRewardedVideo::ShowOutcome::FAILS};
    AdsServiceMng& ads = Make(service);
    ads.ShowRewardVideo(Recorder());
    mHeadless.StepFrames(3);
    EXPECT_TRUE(mAnswers.empty());
    EXPECT_TRUE(testsupport::Logged("Error showing Ad Unit rewardedVideo"));
}

TEST_F(AdsServiceMngTest, ALoadFailureIsRetriedUnlessTheServiceFailedInside) {
    struct Case {
        ScriptedRewardedVideo::LoadOutcome failure;
        int loads;  ///< load requests after the failure has been answered
        bool ready;
    };
    // With no fill, the failed request and one retry make 2, and the retry succeeds because the
    // script has no further failure. An internal error is not retried, so the count stays at 1 and
    // no video becomes ready.
    for (const Case& c : {Case{ScriptedRewardedVideo::LoadOutcome::NO_FILL, 2, true},
                          Case{ScriptedRewardedVideo::LoadOutcome::INTERNAL_ERROR, 1, false}}) {
        ScriptedRewardedVideo& service = Fresh();
        // Set before the wrapper is made, because its first load request already goes out during
        // start-up.
        service.mLoadOutcomes = {c.failure};
        AdsServiceMng& ads = Make(service);
        mHeadless.StepFrames(2);
        EXPECT_EQ(service.mLoadRequests, c.loads);
        EXPECT_EQ(ads.IsRewardAdsReady(), c.ready);
        EXPECT_TRUE(testsupport::Logged("Error loading Ad Unit: rewardedVideo"));
        World().DestroyImmediate(ads.GetGameObject());
    }
}

TEST_F(AdsServiceMngTest, AFailedInitializationLeavesNoVideo) {
    ScriptedRewardedVideo& service = mScripted;
    service.mInitializationSucceeds = false;
    AdsServiceMng& ads = Make(service);
    mHeadless.StepFrames(5);
    EXPECT_FALSE(ads.IsRewardAdsReady());
    // Loading waits for a successful initialization, so not even one request may have been made
    // after five frames.
    EXPECT_EQ(service.mLoadRequests, 0);
}

TEST_F(AdsServiceMngTest, ALaterCopyDestroysItself) {
    ScriptedRewardedVideo& service = mScripted;
    AdsServiceMng& first = Make(service);
    // Added directly and not through Make, so the service and the first wrapper stay as they are.
    // After one frame the first wrapper must still be the instance and the only one found.
    World().CreateObject("AdsServiceMng").AddComponent<AdsServiceMng>();
    mHeadless.StepFrames(1);
    EXPECT_EQ(AdsServiceMng::Instance(), &first);
    EXPECT_EQ(World().FindObjectsOfType<AdsServiceMng>().size(), 1u);
}

// ---- The local stand-in: a countdown the player watches or closes ----------------------------------

TEST_F(AdsServiceMngTest, TheLocalVideoPaysOnceItsCountdownHasRun) {
    LocalRewardedVideo& local = mLocal;
    AdsServiceMng& ads = Make(local);
    // The margin of 0.1 seconds carries the clock past the end of the load, so the check does not
    // depend on how frame times add up.
    mHeadless.StepSeconds(local.mLoadSeconds + 0.1f);
    ASSERT_TRUE(ads.IsRewardAdsReady());
    ads.ShowRewardVideo(Recorder());
    mHeadless.StepFrames(1);
    EXPECT_TRUE(local.IsShowing());
    // Stops half a second before the end, where the reward must still be outstanding. The 0.6
    // seconds stepped below then pass the end by about 0.1.
    mHeadless.StepSeconds(local.mVideoSeconds - 0.5f);
    EXPECT_TRUE(mAnswers.empty());
    EXPECT_GT(local.SecondsLeft(), 0.0f);
    mHeadless.StepSeconds(0.6f);
    EXPECT_FALSE(local.IsShowing());
    ASSERT_EQ(mAnswers.size(), 1u);
    EXPECT_TRUE(mAnswers[0].watched);
}

TEST_F(AdsServiceMngTest, TheLocalVideoClosedEarlyPaysNothing) {
    LocalRewardedVideo& local = mLocal;
    AdsServiceMng& ads = Make(local);
    mHeadless.StepSeconds(local.mLoadSeconds + 0.1f);
    ads.ShowRewardVideo(Recorder());
    mHeadless.StepSeconds(1.0f);
    // One second in, the countdown is still running. The answer comes with the next frame and says
    // not watched, so closing still calls back, unlike a failed show.
    local.Close();
    mHeadless.StepFrames(1);
    ASSERT_EQ(mAnswers.size(), 1u);
    EXPECT_FALSE(mAnswers[0].watched);
}

TEST_F(AdsServiceMngTest, TheLocalVideoCoversTheScreenWithItsCountdownAndItsCloseButtonEndsIt) {
    // The overlay is built from an asset, so its component types must be registered and the asset
    // root must point at the source assets before it is instantiated. The root is process-wide and
    // is put back at the end.
    platform::RegisterEngineComponents(platform::ComponentRegistry::Global());
    RegisterServicesComponents(platform::ComponentRegistry::Global());
    RegisterCampaignComponents(platform::ComponentRegistry::Global());
    const std::filesystem::path oldRoot = platform::Resources::Root();
    platform::Resources::SetRoot(platform::SourceAssetsDir());
    LocalRewardedVideo& local = mLocal;
    AdsServiceMng& ads = Make(local);
    platform::GameObject* overlay = platform::Resources::Instantiate("UI/Popups/AdsVideoOverlay", nullptr);
    ASSERT_NE(overlay, nullptr);
    platform::GameObject* panel = &overlay->GetTransform().Find("Panel")->GetGameObject();
    mHeadless.StepSeconds(local.mLoadSeconds + 0.1f);
    EXPECT_FALSE(panel->ActiveSelf()) << "hidden while no video runs";
    ads.ShowRewardVideo(Recorder());
    mHeadless.StepFrames(2);
    ASSERT_TRUE(panel->ActiveSelf());
    auto* countdown = overlay->GetTransform()
                          .Find("Panel/Screen/Countdown")
                          ->GetGameObject()
                          .GetComponent<platform::ui::Text>();
    // After two frames slightly less than 5 seconds are left, yet the text says 5, so the display
    // does not cut off the fraction. Two seconds later just under 3 are left and it says 3.
    EXPECT_EQ(countdown->mText, "Reward in 5 s");
    mHeadless.StepSeconds(2.0f);
    EXPECT_EQ(countdown->mText, "Reward in 3 s");
    // The click handler is invoked directly, so this checks what the button is wired to and not
    // whether a tap would hit it.
    overlay->GetTransform()
        .Find("Panel/Screen/CloseBtn")
        ->GetGameObject()
        .GetComponent<platform::ui::Button>()
        ->onClick.Invoke();
    mHeadless.StepFrames(2);
    EXPECT_FALSE(panel->ActiveSelf());
    ASSERT_EQ(mAnswers.size(), 1u);
    EXPECT_FALSE(mAnswers[0].watched) << "closing early pays nothing";
    platform::Resources::SetRoot(oldRoot);
}

TEST_F(AdsServiceMngTest, TheLocalServiceCanSayNoVideoIsAvailable) {
    platform::Preferences::SetInt(LocalRewardedVideo::NO_VIDEO_PREFERENCE, 1);
    LocalRewardedVideo& local = mLocal;
    AdsServiceMng& ads = Make(local);
    // Three load times leave room for the first refusal and for retries, and the wrapper must
    // still not be ready.
    mHeadless.StepSeconds(3.0f * local.mLoadSeconds);
    EXPECT_FALSE(ads.IsRewardAdsReady());
    EXPECT_TRUE(testsupport::Logged("NO_FILL"));
    // Asked anyway: the service refuses and nobody is called back.
    ads.ShowRewardVideo(Recorder());
    // Waits longer than a whole video, so a callback that came late would be caught as well.
    mHeadless.StepSeconds(local.mVideoSeconds + 1.0f);
    EXPECT_TRUE(mAnswers.empty());
    // The setting switched back: the next retry finds a video.
    platform::Preferences::SetInt(LocalRewardedVideo::NO_VIDEO_PREFERENCE, 0);
    // No new wrapper and no new request from the test: the retries are still going, and one load
    // time plus the margin is enough for the next one to succeed.
    mHeadless.StepSeconds(local.mLoadSeconds + 0.1f);
    EXPECT_TRUE(ads.IsRewardAdsReady());
}

}  // namespace
