// The game-services account as the engine sees it (sign-in, leaderboard, achievements), and its local
// stand-in.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/io/Clock.h"

namespace platform::services {

/// Completions may come from another thread on a real service.
class LeaderboardService {
  public:
    virtual ~LeaderboardService() = default;
    virtual void Authenticate(std::function<void(bool success)> done) = 0;
    virtual void ReportScore(const std::string& leaderboardId, std::int64_t score,
                             std::function<void(bool success)> done) = 0;
    /// Progress in percent; 100 unlocks the achievement.
    virtual void ReportProgress(const std::string& achievementId, double percent,
                                std::function<void(bool success)> done) = 0;
    virtual void ShowLeaderboardUI() = 0;
    virtual void ShowAchievementsUI() = 0;

    static LeaderboardService& Current();
    /// The service must outlive its installation; nullptr restores the local stand-in.
    static void SetCurrent(LeaderboardService* service);
    /// Uninstalls any service and puts a fresh local stand-in in its place: a fresh start, with no caller
    /// waiting on the old one.
    static void RestoreLocal();
};

/// Keeps the best score of each leaderboard and the unlocked achievements in "leaderboard.json" in the
/// data folder: {"bestScores": {"<id>": n}, "achievements": ["<id>", ...]}, with the UTC times they were
/// set in "bestScoreTimes" and "achievementTimes" ({"<id>": "2026-03-10T12:00:00Z"}), written atomically.
/// Completes at once on the caller's thread. Asking for a screen leaves a request that the game's own
/// screen of this stand-in takes and shows.
class LocalLeaderboard final : public LeaderboardService {
  public:
    static constexpr const char* FILE_NAME = "leaderboard.json";

    void Authenticate(std::function<void(bool success)> done) override { done(mSignInSucceeds); }
    void ReportScore(const std::string& leaderboardId, std::int64_t score,
                     std::function<void(bool success)> done) override;
    void ReportProgress(const std::string& achievementId, double percent,
                        std::function<void(bool success)> done) override;
    void ShowLeaderboardUI() override;
    void ShowAchievementsUI() override;

    enum class Screen { NONE, LEADERBOARD, ACHIEVEMENTS };
    /// The screen asked for since the last call, then none.
    Screen TakeScreenRequest();

    std::optional<std::int64_t> BestScore(const std::string& leaderboardId) const;
    /// When the best score was set; none for a score stored before times were kept.
    std::optional<DateTime> BestScoreTime(const std::string& leaderboardId) const;
    std::vector<std::string> UnlockedAchievements() const;
    std::optional<DateTime> UnlockTime(const std::string& achievementId) const;

    bool mSignInSucceeds = true;  ///< what Authenticate reports

  private:
    Screen mRequestedScreen = Screen::NONE;
};

}  // namespace platform::services
