// The game-services account as the engine sees it, and its local stand-in.
#include "platform/services/Leaderboard.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

#include "platform/io/Clock.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/SaveFile.h"

namespace platform::services {
namespace {

using Json = nlohmann::ordered_json;

// Keeps best scores and unlocked achievements in a JSON file, and decides which service callers
// reach. Current returns the installed service, else one local board that lives until exit. That
// board holds no scores in memory: each report or query reads the file again through LoadBoard. A
// report that changes something edits that copy, has StoreBoard write it whole, and passes the
// outcome to its callback before returning. DecodeBoard checks the shape on loading, and the later
// typed reads rely on that check.
LeaderboardService*& InstalledLeaderboard() {
    static LeaderboardService* service = nullptr;
    return service;
}

LocalLeaderboard& LocalBoard() {
    static LocalLeaderboard local;
    return local;
}

// Both sections get an explicit type. A null one would be written back by the first report, and
// DecodeBoard would then refuse the file.
Json EmptyBoard() {
    return Json{{"bestScores", Json::object()}, {"achievements", Json::array()}};
}

/// The board when the text has its shape; scores must be integers and achievements strings.
std::optional<Json> DecodeBoard(std::string_view text) {
    std::optional<Json> board = json::ParseChecked(text);
    if (!board || !board->is_object()) return std::nullopt;
    const auto scores = board->find("bestScores");
    const auto achievements = board->find("achievements");
    // Both sections are required. The two time sections are not checked here, so a board without
    // them still loads, and TimeOf checks them itself.
    if (scores == board->end() || !scores->is_object()) return std::nullopt;
    if (achievements == board->end() || !achievements->is_array()) return std::nullopt;
    for (const auto& score : scores->items()) {
        // One bad entry refuses the whole board: {"a": 12.5} is no integer score.
        if (!score.value().is_number_integer()) return std::nullopt;
    }
    for (const Json& id : *achievements) {
        if (!id.is_string()) return std::nullopt;
    }
    return board;
}

std::filesystem::path BoardFile() {
    return DataFolder::File(LocalLeaderboard::FILE_NAME);
}

// Falls back to an empty board when no valid one can be loaded, so callers can index both sections
// without checking.
Json LoadBoard() {
    savefile::Loaded loaded = savefile::LoadWithRecovery(BoardFile(), DecodeBoard);
    return loaded.value ? std::move(*loaded.value) : EmptyBoard();
}

bool StoreBoard(const Json& board) {
    std::string error;
    if (savefile::WriteAtomic(BoardFile(), board.dump(2), &error)) return true;
    savefile::ReportWriteFailure(log::Level::Warn, "leaderboard not written: " + error);
    return false;
}

}  // namespace

LeaderboardService& LeaderboardService::Current() {
    LeaderboardService* installed = InstalledLeaderboard();
    return installed ? *installed : LocalBoard();
}

void LeaderboardService::SetCurrent(LeaderboardService* service) {
    InstalledLeaderboard() = service;
}

void LeaderboardService::RestoreLocal() {
    InstalledLeaderboard() = nullptr;
    LocalBoard() = LocalLeaderboard{};
}

void LocalLeaderboard::ReportScore(const std::string& leaderboardId, std::int64_t score,
                                   std::function<void(bool success)> done) {
    Json board = LoadBoard();
    Json& scores = board["bestScores"];
    const auto best = scores.find(leaderboardId);
    // Only a higher score is written. With 500 stored, 450 and 500 report success and keep the old
    // time, while 501 replaces both score and time.
    if (best != scores.end() && best->get<std::int64_t>() >= score) {
        done(true);
        return;
    }
    scores[leaderboardId] = score;
    // Creates the section if it is absent. Adding a key to an ordered_json object can move its
    // other members, so `scores` must not be used after this line.
    board["bestScoreTimes"][leaderboardId] = Clock::Current().UtcNow().ToText();
    done(StoreBoard(board));
}

void LocalLeaderboard::ReportProgress(const std::string& achievementId, double percent,
                                      std::function<void(bool success)> done) {
    // Partial progress is accepted but not stored: 99.9 reports success and leaves the file alone.
    if (percent < 100.0) {
        done(true);
        return;
    }
    Json board = LoadBoard();
    Json& achievements = board["achievements"];
    // A repeated unlock keeps the first time and adds no duplicate id.
    if (std::find(achievements.begin(), achievements.end(), Json(achievementId)) != achievements.end()) {
        done(true);
        return;
    }
    achievements.push_back(achievementId);
    board["achievementTimes"][achievementId] = Clock::Current().UtcNow().ToText();
    done(StoreBoard(board));
}

void LocalLeaderboard::ShowLeaderboardUI() {
    mRequestedScreen = Screen::LEADERBOARD;
}

void LocalLeaderboard::ShowAchievementsUI() {
    mRequestedScreen = Screen::ACHIEVEMENTS;
}

// Reading clears the request, so each one is taken once. There is a single slot: the later of two
// requests wins.
LocalLeaderboard::Screen LocalLeaderboard::TakeScreenRequest() {
    return std::exchange(mRequestedScreen, Screen::NONE);
}

namespace {

/// The time stored under `section`/`id`, when it reads as one.
std::optional<DateTime> TimeOf(const Json& board, const char* section, const std::string& id) {
    // A missing section, a missing id or a value of the wrong type gives none instead of a JSON
    // exception.
    const auto times = board.find(section);
    if (times == board.end() || !times->is_object()) return std::nullopt;
    const auto it = times->find(id);
    if (it == times->end() || !it->is_string()) return std::nullopt;
    return DateTime::FromText(it->get<std::string>());
}

}  // namespace

std::optional<DateTime> LocalLeaderboard::BestScoreTime(const std::string& leaderboardId) const {
    return TimeOf(LoadBoard(), "bestScoreTimes", leaderboardId);
}

std::optional<DateTime> LocalLeaderboard::UnlockTime(const std::string& achievementId) const {
    return TimeOf(LoadBoard(), "achievementTimes", achievementId);
}

std::optional<std::int64_t> LocalLeaderboard::BestScore(const std::string& leaderboardId) const {
    const Json board = LoadBoard();
    const Json& scores = board.at("bestScores");
    const auto it = scores.find(leaderboardId);
    if (it == scores.end()) return std::nullopt;
    return it->get<std::int64_t>();
}

// Ids come in the order they were unlocked, since ReportProgress appends them.
std::vector<std::string> LocalLeaderboard::UnlockedAchievements() const {
    const Json board = LoadBoard();
    std::vector<std::string> ids;
    for (const Json& id : board.at("achievements")) ids.push_back(id.get<std::string>());
    return ids;
}

}  // namespace platform::services
