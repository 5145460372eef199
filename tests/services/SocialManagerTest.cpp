// The game-services wrapper: sign-in and its preference, score and achievement posts.
#include <gtest/gtest.h>

#include "platform/io/Preferences.h"
#include "profile/ProfileFixture.h"
#include "services/ServiceSettings.h"
#include "services/SocialManager.h"
#include "support/LogGuard.h"

namespace profiletest {
namespace {

using GameFeatures::SocialManager;

// With a default of 1, a missing preference reads as "sign in automatically", so a test that
// expects 0 proves that a 0 was really stored.
int SignInWish() {
    return platform::Preferences::GetInt(GameFeatures::settings::SIGN_IN_PREFERENCE, 1);
}

/// Counts sign-in attempts so a test can tell whether one was made.
class CountingBoard final : public platform::services::LeaderboardService {
  public:
    void Authenticate(std::function<void(bool)> done) override {
        // The callback runs before Authenticate returns, so a test can check the outcome straight
        // after Innit or SignIn without stepping a frame.
        ++mAttempts;
        done(mSucceeds);
    }
    // Scores and achievement progress are both refused at once, which gives
    // FailedPostsAreOnlyLogged its "false" messages.
    void ReportScore(const std::string&, std::int64_t, std::function<void(bool)> done) override {
        done(false);
    }
    void ReportProgress(const std::string&, double, std::function<void(bool)> done) override { done(false); }
    void ShowLeaderboardUI() override {}
    void ShowAchievementsUI() override {}

    int mAttempts = 0;
    bool mSucceeds = true;
};

class SocialManagerTest : public ProfileTest {
  protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // The counting board replaces the current one only after the base set-up. A test that
        // needs posts to be kept switches to mBoard itself.
        platform::services::LeaderboardService::SetCurrent(&mCounting);
        platform::log::SetLevel(platform::log::Level::Debug);
    }
    CountingBoard mCounting;
};

TEST_F(SocialManagerTest, AStartSignsInUnlessThePlayerSignedOut) {
    SocialManager& social = SocialManager::GetInstance();
    social.Innit();
    EXPECT_EQ(mCounting.mAttempts, 1);
    EXPECT_TRUE(social.IsLogedIn());
    EXPECT_EQ(SignInWish(), 1);
    EXPECT_TRUE(testsupport::Logged("Authenticate success !"));

    social.SignOut();
    EXPECT_FALSE(social.IsLogedIn());
    EXPECT_EQ(SignInWish(), 0);
    // A second start reads the stored 0 and makes no attempt, so the count stays at 1.
    social.Innit();
    EXPECT_EQ(mCounting.mAttempts, 1);
}

TEST_F(SocialManagerTest, AFailedSignInSwitchesAutomaticSignInOff) {
    mCounting.mSucceeds = false;
    SocialManager& social = SocialManager::GetInstance();
    social.Innit();
    EXPECT_FALSE(social.IsLogedIn());
    EXPECT_EQ(SignInWish(), 0);
    EXPECT_TRUE(testsupport::Logged("Authenticate fail !"));
    // The failure stored a 0 just as a sign-out does, so this start leaves the board alone.
    social.Innit();
    EXPECT_EQ(mCounting.mAttempts, 1);

    bool heard = false;
    mCounting.mSucceeds = true;
    // An explicit sign-in goes ahead although the preference is 0. Capturing the local by
    // reference works because the board answers inside the call.
    social.SignIn([&heard](bool success) { heard = success; });  // the settings screen's own sign-in
    EXPECT_TRUE(heard);
}

TEST_F(SocialManagerTest, FailedPostsAreOnlyLogged) {
    SocialManager::AddScoreToLeaderBoard("board", 12);
    SocialManager::UnlockAchievenment("ach");
    SocialManager::IncrementAchievement("ach", 3);
    EXPECT_TRUE(testsupport::Logged("IncrementAchievement board false! "));
    EXPECT_TRUE(testsupport::Logged("UnlockAchievenment ach false! "));
}

TEST_F(SocialManagerTest, TheLocalBoardKeepsTheBestScoreAndEachAchievementOnce) {
    // CountingBoard refuses each post, so best scores and unlocks can only be checked on the local
    // board.
    platform::services::LeaderboardService::SetCurrent(&mBoard);
    SocialManager::AddScoreToLeaderBoard("board", 12);
    SocialManager::AddScoreToLeaderBoard("board", 7);
    SocialManager::UnlockAchievenment("ach");
    SocialManager::UnlockAchievenment("ach");
    EXPECT_EQ(mBoard.BestScore("board"), 12);
    EXPECT_EQ(mBoard.UnlockedAchievements(), std::vector<std::string>{"ach"});
    // The lower score of 7 is still logged as a success, although the best score stays 12.
    EXPECT_TRUE(testsupport::Logged("IncrementAchievement board score : 7 success ! "));
    // The times are compared exactly, so the clock must give the same value at the post and here.
    EXPECT_EQ(mBoard.BestScoreTime("board"), platform::Clock::Current().UtcNow());
    EXPECT_EQ(mBoard.UnlockTime("ach"), platform::Clock::Current().UtcNow());
    SocialManager::ShowLeaderBoardUI();
    EXPECT_EQ(mBoard.TakeScreenRequest(), platform::services::LocalLeaderboard::Screen::LEADERBOARD);
    // Taking the request also clears it, so the second call finds NONE.
    EXPECT_EQ(mBoard.TakeScreenRequest(), platform::services::LocalLeaderboard::Screen::NONE);
}

}  // namespace
}  // namespace profiletest
