// The local leaderboard stand-in: best scores and achievements in a JSON file that survives bad edits.
#include <gtest/gtest.h>

#include "platform/io/DataFolder.h"
#include "platform/io/TempFolder.h"
#include "platform/services/Leaderboard.h"

namespace {

using platform::services::LocalLeaderboard;

// Gives a board a temporary data folder. The board is a member and so is constructed before SetUp
// switches the folder, which means these tests rely on it looking the folder up when it is used.
class LocalLeaderboardTest : public testing::Test {
  protected:
    void SetUp() override {
        mOldFolder = platform::DataFolder::Get();
        ASSERT_TRUE(platform::DataFolder::Set(mFolder.Path()));
    }
    void TearDown() override {
        if (!mOldFolder.empty()) platform::DataFolder::Set(mOldFolder);
    }

    /// Reports and returns what the service answered.
    bool Score(const std::string& id, std::int64_t score) {
        // The callback writes to a local by reference, so the service has to answer before
        // ReportScore returns. Starting from false makes a missing answer count as a failure.
        bool answer = false;
        mBoard.ReportScore(id, score, [&answer](bool ok) { answer = ok; });
        return answer;
    }

    iotest::TempFolder mFolder;
    LocalLeaderboard mBoard;
    std::filesystem::path mOldFolder;
};

TEST_F(LocalLeaderboardTest, KeepsTheBestScorePerBoardAcrossInstances) {
    EXPECT_EQ(mBoard.BestScore("stars"), std::nullopt);
    EXPECT_TRUE(Score("stars", 10));
    // A lower score is still answered with success, but it must not replace the 10.
    EXPECT_TRUE(Score("stars", 4));
    EXPECT_TRUE(Score("other", 5'000'000'000));
    // A fresh instance shares no memory with mBoard, so the value has to come from the file. The
    // other score, five billion, does not fit in 32 bits.
    EXPECT_EQ(LocalLeaderboard().BestScore("stars"), 10);
    EXPECT_EQ(LocalLeaderboard().BestScore("other"), 5'000'000'000);
}

TEST_F(LocalLeaderboardTest, AchievementsUnlockOnlyAtFullProgressAndOnce) {
    bool answer = false;
    mBoard.ReportProgress("ach", 50.0, [&answer](bool ok) { answer = ok; });
    EXPECT_TRUE(answer);
    EXPECT_TRUE(mBoard.UnlockedAchievements().empty());
    mBoard.ReportProgress("ach", 100.0, [](bool) {});
    mBoard.ReportProgress("ach", 100.0, [](bool) {});
    EXPECT_EQ(mBoard.UnlockedAchievements(), std::vector<std::string>{"ach"});
}

TEST_F(LocalLeaderboardTest, ADamagedFileIsKeptAsideAndABoardStartsAfresh) {
    // The first two texts do not parse, the third has the wrong top-level type, and the last two
    // are valid JSON with one value of the wrong type, so parsing alone does not detect them.
    for (const char* text : {"", "{", "[]", R"({"bestScores": {"stars": "ten"}, "achievements": []})",
                             R"({"bestScores": {}, "achievements": [1]})"}) {
        SCOPED_TRACE(text);
        // Emptying the folder removes the copy kept for the previous text, so the count of one
        // below belongs to this text alone.
        std::filesystem::remove_all(mFolder.Path());
        std::filesystem::create_directories(mFolder.Path());
        iotest::WriteFile(mFolder / LocalLeaderboard::FILE_NAME, text);
        EXPECT_TRUE(Score("stars", 3));
        EXPECT_EQ(mBoard.BestScore("stars"), 3);
        int kept = 0;
        for (const std::string& name : mFolder.Names()) kept += name.find(".corrupt-") != std::string::npos;
        EXPECT_EQ(kept, 1);
    }
}

TEST_F(LocalLeaderboardTest, SignInAnswersAsConfigured) {
    bool answer = false;
    mBoard.Authenticate([&answer](bool ok) { answer = ok; });
    EXPECT_TRUE(answer);
    mBoard.mSignInSucceeds = false;
    // The answer is still true from the first sign-in, so reading false proves that the callback
    // also runs on refusal.
    mBoard.Authenticate([&answer](bool ok) { answer = ok; });
    EXPECT_FALSE(answer);
}

}  // namespace
