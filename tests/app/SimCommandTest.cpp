// `ironvale sim` run as a separate process: the same seed gives the same battle, the first battle is won,
// ranges print a summary, the player's saves are never touched, and bad arguments are refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/io/TempFolder.h"
#include "support/ProcessRun.h"
#include "support/TestPaths.h"

namespace {

using PlainJson = nlohmann::json;

struct SimRun {
    int exitCode = -1;
    std::string out;  ///< stdout
    std::string err;  ///< stderr
};

class SimCommandTest : public testing::Test {
  protected:
    /// Runs `ironvale --assets <source assets> sim <args>` with IRONVALE_DATA_DIR pointing at a folder of
    /// its own, so that a run that wrongly fell back to the usual data folder would be seen.
    SimRun Sim(const std::string& args) const {
        const std::filesystem::path errFile = mScratch / "stderr.txt";
        const std::string command = "IRONVALE_DATA_DIR='" + mPlayerData.Path().string() + "' '" +
                                    std::string(support::IronvaleExe()) + "' --assets '" +
                                    platform::SourceAssetsDir() + "' sim " + args + " 2>'" +
                                    errFile.string() + "'";
        const testsupport::ProcessResult process = testsupport::RunShell(command);
        SimRun result;
        result.exitCode = process.exitCode;
        result.out = process.out;
        result.err = iotest::ReadFile(errFile).value_or("");
        return result;
    }

    static std::vector<PlainJson> Lines(const std::string& out) {
        std::vector<PlainJson> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            lines.push_back(PlainJson::parse(line, nullptr, false));
        return lines;
    }

    iotest::TempFolder mPlayerData;
    iotest::TempFolder mScratch;
};

TEST_F(SimCommandTest, TheSameSeedGivesTheSameBattleAndTheFirstBattleIsWon) {
    const SimRun first = Sim("--battle 1 --seed 7");
    const SimRun second = Sim("--battle 1 --seed 7");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    PlainJson a = PlainJson::parse(first.out, nullptr, false);
    PlainJson b = PlainJson::parse(second.out, nullptr, false);
    ASSERT_TRUE(a.is_object()) << first.out;
    for (const char* key : {"battle", "won", "stars", "player_losses", "enemy_kills", "game_seconds",
                            "frames", "wall_seconds", "max_frame_ms", "p99_frame_ms", "timeout"}) {
        EXPECT_TRUE(a.contains(key)) << key;
    }
    EXPECT_EQ(a["battle"], 1);
    EXPECT_EQ(a["won"], true);
    EXPECT_GE(a["stars"].get<int>(), 1);
    EXPECT_GT(a["enemy_kills"].get<int>(), 0);
    // No frame is slower than the slowest one.
    EXPECT_GT(a["max_frame_ms"].get<double>(), 0.0);
    EXPECT_LE(a["p99_frame_ms"].get<double>(), a["max_frame_ms"].get<double>());
    // Real time varies from run to run; everything else is the same battle.
    for (const char* real : {"wall_seconds", "max_frame_ms", "p99_frame_ms"}) {
        a.erase(real);
        b.erase(real);
    }
    EXPECT_EQ(a, b);
    // Nothing was written where the player's saves live.
    EXPECT_TRUE(mPlayerData.Names().empty());
}

TEST_F(SimCommandTest, ARangePrintsOneLinePerBattleAndASummary) {
    const SimRun run = Sim("--battles 1-3 --seed 3 --booster none --policy rush");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<PlainJson> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 4u) << run.out;
    int won = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i]["battle"], i + 1);
        won += lines[i]["won"].get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(lines[3]["battles"], 3);
    EXPECT_EQ(lines[3]["won"], won);
    EXPECT_TRUE(lines[3].contains("mean_stars"));
}

/// The lines of a run with the real-time fields taken out: what must not depend on how it was run.
std::vector<PlainJson> WithoutRealTime(std::vector<PlainJson> lines) {
    for (PlainJson& line : lines) {
        for (const char* real : {"wall_seconds", "max_frame_ms", "p99_frame_ms"}) line.erase(real);
    }
    return lines;
}

TEST_F(SimCommandTest, WorkersPrintTheLinesOfASerialRunInBattleOrder) {
    const SimRun serial = Sim("--battles 2-6 --seed 5 --jobs 1");
    ASSERT_EQ(serial.exitCode, 0) << serial.err;
    // More workers than battles, and fewer: each gives the serial run's lines, in battle order.
    for (const char* jobs : {"--jobs 3", "--jobs 8"}) {
        SCOPED_TRACE(jobs);
        const SimRun parallel = Sim(std::string("--battles 2-6 --seed 5 ") + jobs);
        ASSERT_EQ(parallel.exitCode, 0) << parallel.err;
        EXPECT_EQ(WithoutRealTime(Lines(parallel.out)), WithoutRealTime(Lines(serial.out)));
        EXPECT_TRUE(parallel.err.empty()) << parallel.err;
    }
    EXPECT_TRUE(mPlayerData.Names().empty());
}

TEST_F(SimCommandTest, APlayersPreferencesFieldTheirPortalTroopInEveryBattleOfARange) {
    // A player who levelled the archers and gave them the portal.
    const testsupport::ProcessResult shown = testsupport::RunShell(
        "'" + std::string(support::IronvaleExe()) + "' --assets '" + platform::SourceAssetsDir() +
        "' --data-dir '" + (mScratch / "fresh").string() + "' profile show 2>/dev/null");
    ASSERT_EQ(shown.exitCode, 0);
    PlainJson profile = PlainJson::parse(shown.out, nullptr, false);
    ASSERT_TRUE(profile.is_object()) << shown.out;
    for (PlainJson& troop : profile["mArmy"]["mListArmies"]) {
        if (troop["ArmyId"] == 1) troop["ArmyLevel"] = 8;
    }
    const std::filesystem::path profileFile = mScratch / "archers.json";
    const std::filesystem::path prefsFile = mScratch / "prefs.json";
    const std::string prefs = R"({"ints":{"PortalSave_0":1}})";
    iotest::WriteFile(profileFile, profile.dump());
    iotest::WriteFile(prefsFile, prefs);

    const std::string player = "--profile '" + profileFile.string() + "'";
    const std::string withPrefs = player + " --prefs '" + prefsFile.string() + "'";
    const SimRun spearmen = Sim("--battles 1-2 --seed 2 --jobs 1 " + player);
    const SimRun archers = Sim("--battles 1-2 --seed 2 --jobs 1 " + withPrefs);
    const SimRun archersInWorkers = Sim("--battles 1-2 --seed 2 --jobs 2 " + withPrefs);
    ASSERT_EQ(spearmen.exitCode, 0) << spearmen.err;
    ASSERT_EQ(archers.exitCode, 0) << archers.err;
    ASSERT_EQ(archersInWorkers.exitCode, 0) << archersInWorkers.err;
    // Both battles are fought with the archers, in one process or in workers alike.
    const std::vector<PlainJson> withArchers = WithoutRealTime(Lines(archers.out));
    const std::vector<PlainJson> withSpearmen = WithoutRealTime(Lines(spearmen.out));
    ASSERT_EQ(withArchers.size(), 3u) << archers.out;
    EXPECT_EQ(WithoutRealTime(Lines(archersInWorkers.out)), withArchers);
    for (std::size_t battle = 0; battle < 2; ++battle) EXPECT_NE(withArchers[battle], withSpearmen[battle]);
    // The files given are read, never written.
    EXPECT_EQ(iotest::ReadFile(prefsFile).value_or(""), prefs);
    EXPECT_TRUE(mPlayerData.Names().empty());
}

TEST_F(SimCommandTest, AVictoryWithADataFolderIsSavedThere) {
    const SimRun run = Sim("--battle 1 --seed 7 --data-dir '" + mScratch.Path().string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(PlainJson::parse(run.out, nullptr, false)["won"], true);
    EXPECT_TRUE(std::filesystem::exists(mScratch / "p.abx"));
    EXPECT_TRUE(mPlayerData.Names().empty());
}

TEST_F(SimCommandTest, ABattleStillRunningAtTheCapIsALostTimeout) {
    const SimRun run = Sim("--battle 3 --seed 1 --policy idle --max-seconds 5");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const PlainJson result = PlainJson::parse(run.out, nullptr, false);
    EXPECT_EQ(result["won"], false);
    EXPECT_EQ(result["timeout"], true);
}

TEST_F(SimCommandTest, BadArgumentsAreRefusedWithOneLine) {
    const std::string notPrefs = (mScratch / "notes.txt").string();
    iotest::WriteFile(notPrefs, "portal 0: archers");
    for (const std::string& args : std::vector<std::string>{
             "", "--battle 9999", "--battle 1 --policy dance", "--battle 1 --booster gold", "--battles 5-2",
             "--battle 1 --profile /no/such/file", "--battles 1-2 --jobs 0",
             "--battle 1 --prefs /no/such/file", "--battle 1 --prefs '" + notPrefs + "'",
             "--battle 1 --prefs '" + notPrefs + "' --data-dir '" + mScratch.Path().string() + "'"}) {
        SCOPED_TRACE(args);
        const SimRun run = Sim(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_NE(run.err.find("ironvale: sim:"), std::string::npos) << run.err;
    }
}

}  // namespace
