// The local game-services screen: opened by the game's request for the leaderboard, it shows the best
// star score with when it was set and the achievement's state.
#include <gtest/gtest.h>

#include "FeatureFixture.h"
#include "services/LeaderboardMenu.h"
#include "services/ServiceSettings.h"
#include "services/SocialManager.h"

namespace featuretest {
namespace {

using GameFeatures::LeaderboardMenu;
using GameFeatures::SocialManager;
using platform::DateTime;

// Opens the leaderboard screen from its menu object, which starts hidden, and drives it through
// the static SocialManager calls the game makes. The board behind those calls is the fixture's
// mBoard unless a test swaps another service in.
class LeaderboardMenuTest : public FeatureScreenTest {
  protected:
    LeaderboardMenu& OpenScreen() { return Open<LeaderboardMenu>("UI/Popups/LeaderboardMenu"); }
};

TEST_F(LeaderboardMenuTest, ARequestForTheLeaderboardShowsTheBestScoreAndTheAchievement) {
    auto& screen = OpenScreen();
    EXPECT_FALSE(screen.IsShown());
    // The two scores are reported at different times, so the date shown tells which report was
    // kept: 12 stars on 10 March at 09:05, then 9 stars a day later, which must change neither the
    // score nor its date.
    mClock.Set(DateTime::FromParts(2026, 3, 10, 9, 5));
    SocialManager::AddScoreToLeaderBoard(std::string(GameFeatures::settings::LEADERBOARD_STARS_ID), 12);
    SocialManager::UnlockAchievenment(std::string(GameFeatures::settings::ACHIEVEMENT_TEN_STARS_ID));
    mClock.Set(DateTime::FromParts(2026, 3, 11, 18, 30));
    SocialManager::AddScoreToLeaderBoard(std::string(GameFeatures::settings::LEADERBOARD_STARS_ID), 9);

    SocialManager::ShowLeaderBoardUI();
    mHeadless.StepFrames(1);
    ASSERT_TRUE(screen.IsShown());
    EXPECT_EQ(screen.mBestScoreTxt->mText, "12 stars");
    EXPECT_EQ(screen.mScoreTimeTxt->mText, "Set on 10 Mar 2026, 09:05 UTC") << "a lower score keeps the best";
    EXPECT_EQ(screen.mAchievementStateTxt->mText, "Unlocked on 10 Mar 2026, 09:05 UTC");
    EXPECT_EQ(screen.mAchievementIcon->mSprite, screen.mUnlockedSprite);

    ASSERT_TRUE(screen.mCloseBtn->Click());
    EXPECT_FALSE(screen.IsShown());
    // The achievement request opens the same screen again after it was closed, since one screen
    // shows both the score and the achievement.
    SocialManager::ShowAchievementUI();
    mHeadless.StepFrames(1);
    EXPECT_TRUE(screen.IsShown());
}

TEST_F(LeaderboardMenuTest, ANewAccountShowsNoScoreAndTheAchievementLocked) {
    auto& screen = OpenScreen();
    SocialManager::ShowLeaderBoardUI();
    mHeadless.StepFrames(1);
    ASSERT_TRUE(screen.IsShown());
    EXPECT_EQ(screen.mBestScoreTxt->mText, "No score yet");
    EXPECT_EQ(screen.mAchievementStateTxt->mText, "Locked: earn more than 9 stars");
    EXPECT_EQ(screen.mAchievementIcon->mSprite, screen.mLockedSprite);
}

TEST_F(LeaderboardMenuTest, AnotherServiceDrawsItsOwnScreens) {
    auto& screen = OpenScreen();
    // A service that agrees to every call and counts leaderboard requests, so the test can tell
    // that the request reached it and not the local screen.
    struct Silent : platform::services::LeaderboardService {
        void Authenticate(std::function<void(bool)> done) override { done(true); }
        void ReportScore(const std::string&, std::int64_t, std::function<void(bool)> done) override {
            done(true);
        }
        void ReportProgress(const std::string&, double, std::function<void(bool)> done) override {
            done(true);
        }
        void ShowLeaderboardUI() override { ++mShown; }
        void ShowAchievementsUI() override {}
        int mShown = 0;
    } other;
    platform::services::LeaderboardService::SetCurrent(&other);
    SocialManager::ShowLeaderBoardUI();
    mHeadless.StepFrames(1);
    EXPECT_EQ(other.mShown, 1);
    EXPECT_FALSE(screen.IsShown());
    // The fixture's board goes back in before the test ends, because other is a local and the
    // current service would otherwise point at a destroyed object.
    platform::services::LeaderboardService::SetCurrent(&mBoard);
}

}  // namespace
}  // namespace featuretest
