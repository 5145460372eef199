// `ironvale sim --infinite` run as a separate process: one JSON line per level and a summary, the same
// seed gives the same run, the player's saves are never touched, and bad arguments are refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/io/TempFolder.h"
#include "support/ProcessRun.h"
#include "support/TestPaths.h"

namespace {

using PlainJson = nlohmann::json;

// Starts the game binary through a shell and judges it by its exit code, stdout and stderr. Sim
// builds the command, sends stderr to a file in mScratch and reads it back into mErr, so mErr
// belongs to the latest Sim call and is replaced by the next one. Lines turns stdout into one JSON
// value per line, which the tests then compare field by field or whole. mPlayerData is the data
// folder given to the process, and the first test checks that it is still empty after its runs.
class InfiniteSimCommandTest : public testing::Test {
  protected:
    /// Runs `ironvale --assets <source assets> sim --infinite <args>`; its exit code and stdout, stderr in
    /// mErr.
    testsupport::ProcessResult Sim(const std::string& args) {
        const std::filesystem::path errFile = mScratch / "stderr.txt";
        // The data folder is set by an assignment in front of the command, so it holds for this
        // one process. The paths are quoted here, but args is pasted in as it is for the shell to
        // split into words; a path inside args needs quotes of its own.
        const std::string command = "IRONVALE_DATA_DIR='" + mPlayerData.Path().string() + "' '" +
                                    std::string(support::IronvaleExe()) + "' --assets '" +
                                    platform::SourceAssetsDir() + "' sim --infinite " + args + " 2>'" +
                                    errFile.string() + "'";
        testsupport::ProcessResult result = testsupport::RunShell(command);
        mErr = iotest::ReadFile(errFile).value_or("");
        return result;
    }

    static std::vector<PlainJson> Lines(const std::string& out) {
        std::vector<PlainJson> lines;
        std::istringstream in(out);
        // The last argument turns off exceptions: a line that is not JSON becomes a discarded
        // value, which still counts in the size of the list.
        for (std::string line; std::getline(in, line);)
            lines.push_back(PlainJson::parse(line, nullptr, false));
        return lines;
    }

    iotest::TempFolder mPlayerData;
    iotest::TempFolder mScratch;
    std::string mErr;
};

TEST_F(InfiniteSimCommandTest, TheSameSeedPlaysTheSameLevelsAndTheSummaryNamesTheHighest) {
    const testsupport::ProcessResult first = Sim("--levels 2 --seed 4");
    ASSERT_EQ(first.exitCode, 0) << mErr;
    const testsupport::ProcessResult second = Sim("--levels 2 --seed 4");
    ASSERT_EQ(second.exitCode, 0) << mErr;
    std::vector<PlainJson> a = Lines(first.out);
    std::vector<PlainJson> b = Lines(second.out);
    // At least one level and the summary, so that a[0] is a level line and not the summary itself.
    ASSERT_GE(a.size(), 2u) << first.out;
    ASSERT_EQ(a.size(), b.size());
    for (const char* key : {"level", "won", "enemies", "peak_units", "survivors", "army", "army_power",
                            "enemy_power", "coins", "gems", "game_seconds", "slowest_frame_ms",
                            "mean_frame_ms", "max_frame_ms", "p99_frame_ms", "timeout"}) {
        EXPECT_TRUE(a[0].contains(key)) << key;
    }
    EXPECT_EQ(a[0]["level"], 1);
    EXPECT_EQ(a[0]["enemies"], 12);
    // The bound leaves out the last line, the summary, which is compared whole below: with three
    // lines, i takes 0 and 1.
    for (std::size_t i = 0; i + 1 < a.size(); ++i) {
        EXPECT_LE(a[i]["p99_frame_ms"].get<double>(), a[i]["max_frame_ms"].get<double>());
        // Frame times depend on the machine and not on the seed, so they leave both copies before
        // the comparison. The p99 check needs them and has to come first.
        for (const char* real : {"slowest_frame_ms", "mean_frame_ms", "max_frame_ms", "p99_frame_ms"}) {
            a[i].erase(real);
            b[i].erase(real);
        }
        EXPECT_EQ(a[i], b[i]) << "level " << i + 1;
    }
    EXPECT_EQ(a.back(), b.back());
    EXPECT_TRUE(a.back().contains("highest_level"));
    EXPECT_TRUE(mPlayerData.Names().empty());
}

TEST_F(InfiniteSimCommandTest, RunsFollowOneAnotherEachWithItsOwnDrawsAndTheSummaryListsWhereEachEnded) {
    const testsupport::ProcessResult run = Sim("--runs 2 --levels 1 --seed 3 --policy steady");
    ASSERT_EQ(run.exitCode, 0) << mErr;
    const std::vector<PlainJson> lines = Lines(run.out);
    // Two runs of one level give two level lines and one summary; the indexes below rely on these
    // three.
    ASSERT_EQ(lines.size(), 3u) << run.out;
    // One level a run (--levels 1), each run from level 1 again.
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(lines[r]["run"], r + 1);
        EXPECT_EQ(lines[r]["level"], 1);
        EXPECT_GT(lines[r]["army_power"].get<double>(), 0.0);
        EXPECT_GT(lines[r]["enemy_power"].get<double>(), 0.0);
    }
    const PlainJson& summary = lines.back();
    EXPECT_EQ(summary["runs"], 2);
    ASSERT_EQ(summary["levels_reached"].size(), 2u);
    // Level 1 is the only one played, so a run that won it reached 1 and a run that lost it
    // reached 0.
    for (int r = 0; r < 2; ++r) EXPECT_EQ(summary["levels_reached"][r], lines[r]["won"].get<bool>() ? 1 : 0);
    EXPECT_EQ(summary["levels_played"], 2);
}

TEST_F(InfiniteSimCommandTest, ThePlotOfTheRunsIsAPictureAndAMissingFolderIsRefusedBeforeAnyRun) {
    const std::filesystem::path picture = mScratch / "curve.png";
    const testsupport::ProcessResult run =
        Sim("--runs 2 --levels 2 --seed 5 --policy steady --plot '" + picture.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << mErr;
    const std::optional<std::string> bytes = iotest::ReadFile(picture);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_GT(bytes->size(), 1000u);
    // The fixed signature that starts a PNG file, whatever the picture shows.
    EXPECT_EQ(bytes->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    const testsupport::ProcessResult refused =
        Sim("--plot '" + (mScratch / "nowhere" / "curve.png").string() + "'");
    EXPECT_NE(refused.exitCode, 0);
    // Levels are printed to stdout, so an empty stdout shows that the refusal came before the
    // first one.
    EXPECT_TRUE(refused.out.empty()) << refused.out;
    EXPECT_NE(mErr.find("nowhere"), std::string::npos) << mErr;
}

TEST_F(InfiniteSimCommandTest, TheSteadyPlayerPlaysUnlessAnotherPolicyIsNamed) {
    const auto outcome = [this](const std::string& args) {
        const testsupport::ProcessResult run = Sim(args);
        // EXPECT and not ASSERT, because a fatal assertion can only return from a void function
        // and this lambda returns the lines.
        EXPECT_EQ(run.exitCode, 0) << args << ": " << mErr;
        std::vector<PlainJson> lines = Lines(run.out);
        for (PlainJson& line : lines) {
            for (const char* real : {"slowest_frame_ms", "mean_frame_ms", "max_frame_ms", "p99_frame_ms"})
                line.erase(real);
        }
        return lines;
    };
    const std::vector<PlainJson> byDefault = outcome("--levels 3 --seed 8");
    EXPECT_EQ(byDefault, outcome("--levels 3 --seed 8 --policy steady"));
    // The same seed under another policy must differ, otherwise the equality above would prove
    // nothing about the default.
    EXPECT_NE(byDefault, outcome("--levels 3 --seed 8 --policy idle"));
}

TEST_F(InfiniteSimCommandTest, BadArgumentsAreRefusedWithOneLine) {
    // The nan case is apart from the rest: common number readers accept it, and ordered
    // comparisons with it are false, so a plain range check can miss it.
    for (const std::string args : {"--levels 0", "--policy sleepy", "--start-level -2",
                                   "--max-level-seconds nan", "--runs 0", "--runs many"}) {
        const testsupport::ProcessResult run = Sim(args);
        EXPECT_NE(run.exitCode, 0) << args;
        EXPECT_TRUE(run.out.empty()) << args;
        EXPECT_FALSE(mErr.empty()) << args;
    }
}

}  // namespace
