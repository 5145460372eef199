// The local game-services stand-in's screen: best star score, when it was set, and the achievement.
#include "services/LeaderboardMenu.h"

#include <algorithm>
#include <array>

#include "platform/core/GameObject.h"
#include "platform/services/Leaderboard.h"

namespace GameFeatures {
namespace {

// Polls the local leaderboard service once per update and opens one panel for either kind of
// screen request. The cast gives null when another service is current, and then Update and Show do
// nothing. Show reads score, times and achievement afresh at each opening, so an open panel does
// not follow later changes. The close button is hooked up in Start and released in OnDestroy.
platform::services::LocalLeaderboard* LocalBoard() {
    return dynamic_cast<platform::services::LocalLeaderboard*>(
        &platform::services::LeaderboardService::Current());
}

using platform::ui::SetText;

// Pads clock values: 7 gives "07", 12 gives "12". Meant for 0 to 99.
std::string TwoDigits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

void LeaderboardMenu::Describe(platform::FieldSet<LeaderboardMenu>& f) {
    f.Field("mPanel", &LeaderboardMenu::mPanel)
        .Field("mBestScoreTxt", &LeaderboardMenu::mBestScoreTxt)
        .Field("mScoreTimeTxt", &LeaderboardMenu::mScoreTimeTxt)
        .Field("mAchievementStateTxt", &LeaderboardMenu::mAchievementStateTxt)
        .Field("mAchievementIcon", &LeaderboardMenu::mAchievementIcon)
        .Field("mCloseBtn", &LeaderboardMenu::mCloseBtn)
        .Field("mBoardId", &LeaderboardMenu::mBoardId)
        .Field("mAchievementId", &LeaderboardMenu::mAchievementId);
}

std::string LeaderboardMenu::WhenText(const platform::DateTime& time) {
    static constexpr std::array<const char*, 12> MONTHS{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Month() has to be 1 to 12, as it indexes the table directly: March is 3 and reads entry 2.
    // The time is not converted here, so it must already be in UTC.
    return std::to_string(time.Day()) + " " + MONTHS[static_cast<std::size_t>(time.Month() - 1)] + " " +
           std::to_string(time.Year()) + ", " + TwoDigits(time.Hour()) + ":" + TwoDigits(time.Minute()) +
           " UTC";
}

void LeaderboardMenu::Start() {
    // An id of 0 means no listener is attached, which keeps a repeated Start from adding a second
    // one.
    if (platform::ui::Button* close = mCloseBtn.Get(); close && mCloseId == 0)
        mCloseId = close->AddListener([this] { Hide(); });
}

void LeaderboardMenu::OnDestroy() {
    if (platform::ui::Button* close = mCloseBtn.Get(); close && mCloseId != 0)
        close->RemoveListener(mCloseId);
    mCloseId = 0;
}

void LeaderboardMenu::Update() {
    platform::services::LocalLeaderboard* board = LocalBoard();
    if (board && board->TakeScreenRequest() != platform::services::LocalLeaderboard::Screen::NONE) Show();
}

void LeaderboardMenu::Show() {
    platform::services::LocalLeaderboard* board = LocalBoard();
    if (!board) return;
    // Both values are optional: a stored score of 0 still reads "0 stars", and only a missing one
    // reads "No score yet".
    const std::optional<std::int64_t> best = board->BestScore(mBoardId);
    const std::optional<platform::DateTime> setAt = board->BestScoreTime(mBoardId);
    SetText(mBestScoreTxt.Get(), best ? std::to_string(*best) + " stars" : "No score yet");
    // Three cases: no score gives the hint to win a battle, a score without a time says so, and a
    // score with a time prints the date.
    SetText(mScoreTimeTxt.Get(), best ? (setAt ? "Set on " + WhenText(*setAt) : "Set before times were kept")
                                      : "Win a campaign battle to post your stars");
    const std::vector<std::string> unlocked = board->UnlockedAchievements();
    const bool done = std::find(unlocked.begin(), unlocked.end(), mAchievementId) != unlocked.end();
    const std::optional<platform::DateTime> unlockedAt = board->UnlockTime(mAchievementId);
    SetText(mAchievementStateTxt.Get(),
            done ? (unlockedAt ? "Unlocked on " + WhenText(*unlockedAt) : "Unlocked")
                 : "Locked: earn more than 9 stars");
    if (platform::ui::Image* icon = mAchievementIcon.Get())
        icon->mSprite = done ? mUnlockedSprite : mLockedSprite;
    // Shown last, once the texts and the icon are filled in.
    if (platform::GameObject* panel = mPanel.Get()) panel->SetActive(true);
}

void LeaderboardMenu::Hide() {
    if (platform::GameObject* panel = mPanel.Get()) panel->SetActive(false);
}

// The panel's active state is the only record of being open; a missing panel counts as closed.
bool LeaderboardMenu::IsShown() const {
    const platform::GameObject* panel = mPanel.Get();
    return panel && panel->ActiveSelf();
}

}  // namespace GameFeatures
