// The infinite mode from the launch: `ironvale --script tests/e2e/infinite_loop.script` on the data folder
// of a player past battle 4 plays levels until a defeat and goes home; a second launch of the game on the
// same folder shows the best level reached in the mode's popup, and the save holds what the levels paid.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/io/Preferences.h"
#include "profile/ProfileFixture.h"
#include "support/ProcessRun.h"
#include "support/TestPaths.h"

namespace profiletest {
namespace {

using Json = nlohmann::ordered_json;

class InfiniteLoopTest : public ProfileTest {
  protected:
    /// A player who has won the first four battles and knows the game's guides, written with its own code.
    void PreparePlayerAtBattleFive() {
        playerProfile::PlayerProfile& profile = Load();
        for (int id = 1; id <= 4; ++id) profile.WinBattle(id, 3);
        profile.mCurrentBattleID = 5;
        profile.SaveProfile();
        for (const char* guide : {"IsDoneIntro", "FirstOpen", "FirstBattle", "FirstInfinitiBattle"})
            platform::Preferences::SetInt(guide, 1);
        platform::Preferences::Close();
    }
    testsupport::ProcessResult Ironvale(const std::string& args) const {
        return testsupport::RunShell(std::string("'") + support::IronvaleExe() + "' --assets '" +
                                     platform::SourceAssetsDir() + "' --data-dir '" +
                                     mFolder.Path().string() + "' " + args + " 2>&1");
    }
    Json SavedProfile() const {
        const testsupport::ProcessResult show = Ironvale("profile show");
        EXPECT_EQ(show.exitCode, 0) << show.out;
        return Json::parse(show.out, nullptr, false);
    }
    static int Quantity(const Json& profile, int itemId) {
        for (const Json& item : profile["mInventory"]["mItemList"]) {
            if (item["mId"] == itemId) return item["mNumOfItem"].get<int>();
        }
        return 0;
    }

    iotest::TempFolder mScratch;
};

TEST_F(InfiniteLoopTest, TheBestLevelOfARunIsShownAgainAfterARelaunch) {
    PreparePlayerAtBattleFive();
    const std::string script =
        std::string(platform::SourceAssetsDir()) + "/../tests/e2e/infinite_loop.script";
    const testsupport::ProcessResult run = Ironvale("--script '" + script + "'");
    ASSERT_EQ(run.exitCode, 0) << run.out;

    const Json profile = SavedProfile();
    ASSERT_FALSE(profile.is_discarded());
    const int best = profile["mHegistInfinitiBattle"].get<int>();
    EXPECT_GE(best, 2) << "the run won at least its first level";
    // Every won level paid at least one gem, claimed on its level-won screen and saved at the claim.
    EXPECT_GE(Quantity(profile, playerProfile::ITEM_INFINITY_GEM), best);
    EXPECT_EQ(profile["mCurrentBattleID"], 5);

    // The game started again on the same folder: the popup reads the best level from the save.
    const std::filesystem::path relaunch = mScratch / "relaunch.script";
    std::ofstream(relaunch) << "wait_until_scene MainGame 10\n"
                               "wait 1.6\n"
                               "tap MainCanVas/IdleRewardMenu/Popup/CloseBtn\n"
                               "wait 1\n"
                               "tap MainCanVas/MainMenu/RightPanel/InfinityBtn\n"
                               "wait 1\n"
                               "expect_text MainCanVas/InfinitiBattlePopup/PopupNode/Popup/HighestTxt "
                               "Highest Battle Level: "
                            << best << "\nquit\n";
    const testsupport::ProcessResult again = Ironvale("--script '" + relaunch.string() + "'");
    EXPECT_EQ(again.exitCode, 0) << again.out;
}

}  // namespace
}  // namespace profiletest
