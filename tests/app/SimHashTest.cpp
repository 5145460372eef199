// `ironvale sim --hash-every N` run as a separate process: the battle's state hashes of a short battle are
// pinned, so a change in what the battle does shows as the first frame whose hash differs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/io/TempFolder.h"
#include "support/ProcessRun.h"
#include "support/TestPaths.h"

namespace {

using PlainJson = nlohmann::json;

/// (frame, hash) of battle 1 with seed 1, every 300 frames. A deliberate change of the battle's rules or
/// of its scene changes them: play the battle, check the change is the one intended, and pin the new ones.
const std::vector<std::pair<long long, std::string>> PINNED = {
    {300, "ffe1e5be290ea12a"},  {600, "de1df53355daaba8"},  {900, "a655ca9b1c65367d"},
    {1200, "6f43126a9c9f27a4"}, {1500, "e4feb462be65329d"}, {1800, "3eb05b01282c1140"},
};

class SimHashTest : public testing::Test {
  protected:
    testsupport::ProcessResult Sim(const std::string& args) const {
        return testsupport::RunShell("IRONVALE_DATA_DIR='" + mData.Path().string() + "' '" +
                                     std::string(support::IronvaleExe()) + "' --assets '" +
                                     platform::SourceAssetsDir() + "' sim " + args + " 2>/dev/null");
    }

    /// The hash lines of the output, in order.
    static std::vector<std::pair<long long, std::string>> Hashes(const std::string& out) {
        std::vector<std::pair<long long, std::string>> hashes;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            const PlainJson j = PlainJson::parse(line, nullptr, false);
            if (j.is_object() && j.contains("hash")) hashes.emplace_back(j["frame"], j["hash"]);
        }
        return hashes;
    }

    iotest::TempFolder mData;
};

TEST_F(SimHashTest, AShortBattleHashesAsPinnedFrameByFrame) {
    const testsupport::ProcessResult run = Sim("--battle 1 --seed 1 --hash-every 300");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::vector<std::pair<long long, std::string>> hashes = Hashes(run.out);
    ASSERT_FALSE(hashes.empty()) << run.out;
    for (std::size_t i = 0; i < PINNED.size() && i < hashes.size(); ++i) {
        ASSERT_EQ(hashes[i], PINNED[i]) << "the battle first differs at frame " << PINNED[i].first;
    }
    EXPECT_EQ(hashes.size(), PINNED.size());
}

TEST_F(SimHashTest, TheHashesComeBeforeTheOutcomeAndLeaveItAsItWas) {
    const testsupport::ProcessResult plain = Sim("--battle 1 --seed 1");
    const testsupport::ProcessResult hashed = Sim("--battle 1 --seed 1 --hash-every 500");
    ASSERT_EQ(plain.exitCode, 0) << plain.out;
    ASSERT_EQ(hashed.exitCode, 0) << hashed.out;
    PlainJson outcome = PlainJson::parse(plain.out.substr(0, plain.out.find('\n')));
    const std::string last = hashed.out.substr(hashed.out.rfind('\n', hashed.out.size() - 2) + 1);
    PlainJson hashedOutcome = PlainJson::parse(last);
    for (PlainJson* j : {&outcome, &hashedOutcome}) {
        for (const char* wall : {"wall_seconds", "max_frame_ms", "p99_frame_ms"}) j->erase(wall);
    }
    EXPECT_EQ(hashedOutcome, outcome);
    const std::vector<std::pair<long long, std::string>> hashes = Hashes(hashed.out);
    ASSERT_FALSE(hashes.empty());
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        EXPECT_EQ(hashes[i].first, static_cast<long long>(500 * (i + 1)));
        EXPECT_EQ(hashes[i].second.size(), 16u);
    }
}

TEST_F(SimHashTest, AnotherSeedPartsAtTheFirstHashedFrames) {
    const auto first = Hashes(Sim("--battle 3 --seed 1 --hash-every 600").out);
    const auto second = Hashes(Sim("--battle 3 --seed 2 --hash-every 600").out);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first.back(), second.back());
}

TEST_F(SimHashTest, ANonPositiveIntervalIsRefused) {
    for (const char* every : {"0", "-5", "many"}) {
        EXPECT_NE(Sim(std::string("--battle 1 --hash-every ") + every).exitCode, 0) << every;
    }
}

}  // namespace
