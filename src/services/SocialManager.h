// The game's wrapper of the game-services account: sign-in, the star leaderboard and the achievement.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace GameFeatures {

class SocialManager {
  public:
    static SocialManager& GetInstance();

    /// Start-up sign-in, unless the player switched it off (the sign-in preference).
    void Innit();
    /// Asks the service to authenticate the local player; `callback` hears the outcome.
    void SignIn(std::function<void(bool success)> callback);
    /// Only remembers the wish: the service itself is not told.
    void SignOut();
    /// Outcome of the start-up sign-in: a failure switches automatic sign-in off for later runs.
    void AuthCallBack(bool success);
    bool IsLogedIn() const { return mLogedIn; }

    /// Posted whether or not the player is signed in; the answer only reaches the debug log.
    static void AddScoreToLeaderBoard(const std::string& leaderBoardID, std::int64_t score);
    static void UnlockAchievenment(const std::string& id);
    /// The game has no incremental achievement.
    static void IncrementAchievement(const std::string& id, int stepToIncrement);
    static void ShowLeaderBoardUI();
    static void ShowAchievementUI();

    bool mLogedIn = false;  ///< the sign-in of this run succeeded
};

}  // namespace GameFeatures
