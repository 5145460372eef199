// The game's wrapper of the game-services account.
#include "services/SocialManager.h"

#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/services/Leaderboard.h"
#include "services/ServiceSettings.h"

namespace GameFeatures {
namespace {

// Passes sign-in, scores, achievements and screen requests on to the current leaderboard service,
// and keeps one stored preference for whether to sign in at start-up. Innit reads that preference
// and AuthCallBack writes it back, so a failure or a SignOut makes later Innit calls stop early
// until a success stores 1 again.
platform::services::LeaderboardService& Service() {
    return platform::services::LeaderboardService::Current();
}

void SetSignInWish(bool wanted) {
    platform::Preferences::SetInt(settings::SIGN_IN_PREFERENCE, wanted ? 1 : 0);
}

}  // namespace

SocialManager& SocialManager::GetInstance() {
    static SocialManager mInstance;
    return mInstance;
}

void SocialManager::Innit() {
    // A missing preference counts as 1, so the very first run tries to sign in.
    if (platform::Preferences::GetInt(settings::SIGN_IN_PREFERENCE, 1) != 1) {
        platform::log::Debug("Game services sign-in is off: the player signed out");
        return;
    }
    SignIn([this](bool success) { AuthCallBack(success); });
}

// The outcome goes to the callback alone: mLogedIn and the preference change only if the callback
// hands it on to AuthCallBack, as the one from Innit does.
void SocialManager::SignIn(std::function<void(bool success)> callback) {
    Service().Authenticate(std::move(callback));
}

void SocialManager::SignOut() {
    SetSignInWish(false);
    mLogedIn = false;
}

void SocialManager::AuthCallBack(bool success) {
    if (success) {
        platform::log::Debug("Authenticate success !");
        mLogedIn = true;
        SetSignInWish(true);
    } else {
        platform::log::Debug("Authenticate fail !");
        SetSignInWish(false);
    }
}

void SocialManager::AddScoreToLeaderBoard(const std::string& leaderBoardID, std::int64_t score) {
    // Id and score are captured by value, since the answer may arrive after the caller's string is
    // gone.
    Service().ReportScore(leaderBoardID, score, [leaderBoardID, score](bool success) {
        if (success) {
            platform::log::Debug("IncrementAchievement " + leaderBoardID +
                                 " score : " + std::to_string(score) + " success ! ");
        } else {
            platform::log::Debug("IncrementAchievement " + leaderBoardID + " false! ");
        }
    });
}

void SocialManager::UnlockAchievenment(const std::string& id) {
    Service().ReportProgress(id, 100.0, [id](bool success) {
        platform::log::Debug("UnlockAchievenment " + id + (success ? " success ! " : " false! "));
    });
}

void SocialManager::IncrementAchievement(const std::string&, int) {}

void SocialManager::ShowLeaderBoardUI() {
    Service().ShowLeaderboardUI();
}

void SocialManager::ShowAchievementUI() {
    Service().ShowAchievementsUI();
}

}  // namespace GameFeatures
