// `ironvale --script` run as a separate process on a headless battle: the HUD's buttons and keys drive the
// battle, and failed steps, failed expectations and bad commands end the run naming the line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/io/TempFolder.h"
#include "support/TestPaths.h"

namespace {

struct ScriptRun {
    int exitCode = -1;
    std::string err;  ///< stderr
};

constexpr const char* BAR = "MainUI/GameplayUI/BottomBar/BottomLayer/";
constexpr const char* SPAWN_BOOST = "MainUI/GameplayUI/BottomBar/RightPanel/SpawnSpdBtn";

/// The lines every battle script starts with: battle 1 opened, the first booster taken, the battle started.
std::string Started() {
    return "battle 1\n"
           "tap MainUI/BoosterMenu/BoostList/#0\n"
           "tap MainUI/PlayBtnHolder/BattleBtn\n";
}

class ScriptCommandTest : public testing::Test {
  protected:
    /// Runs the script with --data-dir, or with a throw-away player when `ownData` is false (the usual data
    /// folder then points at mData, so that a run that wrongly wrote there would be seen).
    ScriptRun Script(const std::string& text, bool ownData = true) const {
        const std::filesystem::path script = mScratch.Path() / "steps.txt";
        std::ofstream(script) << text;
        const std::filesystem::path errFile = mScratch.Path() / "stderr.txt";
        const std::string data = "'" + mData.Path().string() + "'";
        const std::string command =
            (ownData ? "" : "IRONVALE_DATA_DIR=" + data + " ") + "'" + std::string(support::IronvaleExe()) +
            "' --assets '" + platform::SourceAssetsDir() + "'" + (ownData ? " --data-dir " + data : "") +
            " --script '" + script.string() + "' >/dev/null 2>'" + errFile.string() + "'";
        ScriptRun result;
        const int status = std::system(command.c_str());
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.err = iotest::ReadFile(errFile).value_or("");
        return result;
    }

    iotest::TempFolder mData;
    iotest::TempFolder mScratch;
};

TEST_F(ScriptCommandTest, TheHudButtonsAndKeysPlayTheBattle) {
    const std::string bar = BAR;
    const ScriptRun run = Script(
        "# the offer, then the battle button\n"
        "battle 1\n"
        "expect_visible MainUI/BoosterMenu\n"
        "expect_hidden MainUI/PlayBtnHolder/BattleBtn\n"
        "tap MainUI/BoosterMenu/BoostList/#0\n"
        "tap MainUI/PlayBtnHolder/BattleBtn\n"
        "expect_visible MainUI/GameplayUI\n"
        "expect_hidden MainUI/InitialTroopLayer\n"
        "expect_text MainUI/TopBar/LevelTxt Lvl 1\n"
        "wait 2\n"
        "tap " +
        bar +
        "Form0Btn\n"
        "expect_visible " +
        bar +
        "Form0Btn/highlight\n"
        "tap " +
        bar +
        "AtkBtn\n"
        "expect_visible " +
        bar +
        "AtkBtn/highlight\n"
        "expect_hidden " +
        bar +
        "Form0Btn/highlight\n"
        "key 2\n"
        "expect_visible " +
        bar +
        "Form1Btn/highlight\n"
        "key A\n"
        "expect_visible " +
        bar +
        "AtkBtn/highlight\n"
        "tap " +
        SPAWN_BOOST +
        "\n"
        "tap MainUI/Button_Pause\n"
        "expect_visible MainUI/BattlePausePopup\n"
        "tap MainUI/BattlePausePopup/Panel/SettingsBtn\n"
        "expect_visible MainUI/SettingMenu/Popup\n"
        "tap MainUI/SettingMenu/Popup/CloseBtn\n"
        "expect_hidden MainUI/SettingMenu/Popup\n"
        "expect_visible MainUI/BattlePausePopup\n"
        "tap MainUI/BattlePausePopup/Panel/ResumeBtn\n"
        "expect_hidden MainUI/BattlePausePopup\n"
        "key Escape\n"
        "expect_visible MainUI/BattlePausePopup\n"
        "key Escape\n"
        "expect_hidden MainUI/BattlePausePopup\n"
        "wait 1\n"
        "shot mid.png\n"
        "quit\n"
        "no such command after quit\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(mScratch.Path() / "mid.png"));
}

TEST_F(ScriptCommandTest, TheTroopSpeedSkillCoolsDownOnceUsedAndTheThrowAwayPlayerIsNeverSaved) {
    const std::string skill = "MainUI/GameplayUI/BottomBar/TroopSpdSkill/";
    const std::string steps =
        "battle 5\n"
        "tap MainUI/BoosterMenu/BoostList/#0\n"
        "tap MainUI/PlayBtnHolder/BattleBtn\n";
    const std::string skillSteps =
        "expect_hidden " + skill + "LockPanel\n" + "tap " + skill + "Button\n" + "tap " + skill + "Button\n";
    const ScriptRun run = Script(steps + skillSteps, false);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("line 6: '" + skill + "Button' is not interactable (cooling down)"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(std::filesystem::is_empty(mData.Path()));
}

struct FailingCase {
    const char* name;
    std::string steps;  ///< after the started battle (lines 1 to 3)
    int exitCode;
    std::string message;  ///< a part of the line on stderr
};

TEST_F(ScriptCommandTest, AFailedStepEndsTheRunNamingItsLine) {
    const std::string spawn = SPAWN_BOOST;
    const FailingCase cases[] = {
        {"wrong text", "expect_text MainUI/TopBar/LevelTxt Lvl 2\n", 1,
         "line 4: 'MainUI/TopBar/LevelTxt' reads"},
        {"boost cooling down", "tap " + spawn + "\ntap " + spawn + "\n", 1,
         "line 5: '" + spawn + "' is not interactable"},
        {"hidden button", "tap MainUI/PlayBtnHolder/BattleBtn\n", 1,
         "line 4: 'MainUI/PlayBtnHolder/BattleBtn' is not visible"},
        {"no such object", "expect_visible MainUI/Nowhere\n", 1, "line 4: no object at 'MainUI/Nowhere'"},
        {"unknown command", "jump 3\n", 2, "line 4: unknown command 'jump'"},
        {"bad wait", "wait soon\n", 2, "line 4: wait needs game seconds"},
        {"wait that is not a number", "wait nan\n", 2, "line 4: wait needs game seconds"},
        {"wait for ever", "wait inf\n", 2, "line 4: wait needs game seconds"},
        {"shot outside the folder", "shot ../escape.png\n", 2,
         "line 4: shot writes inside the script's folder"},
    };
    for (const FailingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptRun run = Script(Started() + c.steps);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(mScratch.Path().parent_path() / "escape.png"));
}

/// The whole script is read before the game starts: a bad line late in it stops the run before the first
/// step, so nothing it would have done (a shot, a save) happens.
TEST_F(ScriptCommandTest, ABadLineStopsTheScriptBeforeAnyStepRuns) {
    const ScriptRun run = Script(Started() + "shot early.png\nwait 1\nwait_until_scene MainGame forever\n");
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("line 6: wait_until_scene needs game seconds from 0 to 3600"), std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(mScratch.Path() / "early.png"));
    EXPECT_FALSE(std::filesystem::exists(mData.Path() / "p.abx"));
}

TEST_F(ScriptCommandTest, StepsWithoutABattlePlayTheGameAndMissingBattlesAreRefused) {
    // Without a `battle` line the game opens at its loader: the battle's objects are not there.
    const ScriptRun launched = Script("tap MainUI/Button_Pause\n");
    EXPECT_EQ(launched.exitCode, 1);
    EXPECT_NE(launched.err.find("no object at 'MainUI/Button_Pause'"), std::string::npos) << launched.err;
    EXPECT_EQ(Script("autopilot maybe\n").exitCode, 2);
    const ScriptRun missing = Script("battle 9999\n");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("the catalogue has no battle 9999"), std::string::npos) << missing.err;
}

}  // namespace
