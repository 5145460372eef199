// `ironvale duel` run as a separate process: a fight ends with a winner, the same seed gives the same
// bytes, and bad armies are refused with one line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/ProcessRun.h"
#include "support/TestPaths.h"

namespace {

struct DuelRun {
    int exitCode = -1;
    std::string out;
};

DuelRun Duel(const std::string& args) {
    const std::string command = "'" + std::string(support::IronvaleExe()) + "' --assets '" +
                                platform::SourceAssetsDir() + "' duel " + args + " 2>/dev/null";
    const testsupport::ProcessResult process = testsupport::RunShell(command);
    DuelRun result;
    result.exitCode = process.exitCode;
    result.out = process.out;
    return result;
}

TEST(DuelCommandTest, TheStrongerArmyWinsAndTheSameSeedGivesTheSameBytes) {
    // Level-20 spearmen and archers against level-1 grunts: side 0 wins with units to spare.
    const std::string args = "--a 0:20:10,1:20:5 --b 100:1:10 --seed 11";
    const DuelRun first = Duel(args);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    const auto json = nlohmann::json::parse(first.out);
    EXPECT_EQ(json["winner"], 0);
    EXPECT_GT(json["survivors_a"].get<int>(), 0);
    EXPECT_EQ(json["survivors_b"], 0);
    EXPECT_GT(json["frames"].get<int>(), 0);
    EXPECT_EQ(json["unplaced"], 0);
    EXPECT_EQ(Duel(args).out, first.out);
}

TEST(DuelCommandTest, ADuelCalledOffByTimeHasNoWinner) {
    const DuelRun r = Duel("--a 0:1:3 --b 100:1:3 --max-seconds 0.5");
    ASSERT_EQ(r.exitCode, 0);
    const auto json = nlohmann::json::parse(r.out);
    EXPECT_TRUE(json["winner"].is_null());
    EXPECT_EQ(json["survivors_a"], 3);
    EXPECT_EQ(json["survivors_b"], 3);
}

TEST(DuelCommandTest, ArmiesBeyondTheFirstCrowdAreAllPlacedOnAFieldThatHoldsThem) {
    // Two armies of 1200 overflow the crowd a battle starts with and the duel field's own ranks.
    const DuelRun r = Duel("--a 0:1:1200 --b 100:1:1200 --max-seconds 1");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto json = nlohmann::json::parse(r.out);
    EXPECT_EQ(json["unplaced"], 0);
    EXPECT_EQ(json["survivors_a"], 1200);
    EXPECT_EQ(json["survivors_b"], 1200);
}

TEST(DuelCommandTest, ARangeOfSeedsPrintsHowOftenEachSideWon) {
    const DuelRun r = Duel("--a 0:5:3 --b 0:5:3 --seeds 3-8");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto json = nlohmann::json::parse(r.out);
    EXPECT_EQ(json["seeds"], "3-8");
    EXPECT_EQ(json["duels"], 6);
    EXPECT_EQ(json["wins_a"].get<int>() + json["wins_b"].get<int>() + json["draws"].get<int>(), 6);
    const double shareA = json["win_percent_a"].get<double>();
    EXPECT_NEAR(shareA, 100.0 * json["wins_a"].get<int>() / 6.0, 0.05);
    // The tally is the single duels' outcomes counted.
    int winsA = 0;
    for (int seed = 3; seed <= 8; ++seed) {
        const auto one =
            nlohmann::json::parse(Duel("--a 0:5:3 --b 0:5:3 --seed " + std::to_string(seed)).out);
        winsA += one["winner"] == 0 ? 1 : 0;
    }
    EXPECT_EQ(json["wins_a"], winsA);
}

TEST(DuelCommandTest, BadArmiesAreRefused) {
    for (const char* args :
         {"--a 999:1:1 --b 100:1:1", "--a 0:1 --b 100:1:1", "--a 0:1:0 --b 100:1:1",
          "--a 0:1:2500,1:1:2501 --b 100:1:1", "--a 0:1:1 --b 100:1:1 --form-a 7", "--a 0:1:1",
          "--a 0:1:1 --b 100:1:1 --seeds 5-2", "--a 0:1:1 --b 100:1:1 --seeds one-two",
          "--a 0:1:1 --b 100:1:1 --seeds 1-3 --seed 2"}) {
        const DuelRun r = Duel(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_TRUE(r.out.empty()) << args;
    }
}

}  // namespace
