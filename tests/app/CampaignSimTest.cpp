// `ironvale sim --campaign` run as a separate process: one line per battle and a summary, the same seed
// gives the same campaign, the steady player spends what the hoarding one keeps, the profile it ends
// with can be saved, and bad options are refused.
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

class CampaignSimTest : public testing::Test {
  protected:
    /// `ironvale sim <args>` with the player's usual data folder pointed at a folder of its own; the exit
    /// status, and stdout split in JSON lines.
    int Sim(const std::string& args, std::vector<PlainJson>& lines) const {
        const std::string command = "IRONVALE_DATA_DIR='" + mPlayerData.Path().string() + "' '" +
                                    std::string(support::IronvaleExe()) + "' --assets '" +
                                    platform::SourceAssetsDir() + "' sim " + args + " 2>/dev/null";
        const testsupport::ProcessResult process = testsupport::RunShell(command);
        lines.clear();
        std::istringstream in(process.out);
        for (std::string line; std::getline(in, line);)
            lines.push_back(PlainJson::parse(line, nullptr, false));
        return process.exitCode;
    }

    iotest::TempFolder mPlayerData;
};

TEST_F(CampaignSimTest, TheSameSeedPlaysTheSameCampaignAndTheFirstBattlesAreWon) {
    std::vector<PlainJson> first;
    std::vector<PlainJson> second;
    ASSERT_EQ(Sim("--campaign 1-3 --seed 3", first), 0);
    ASSERT_EQ(Sim("--campaign 1-3 --seed 3", second), 0);
    ASSERT_EQ(first.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        const PlainJson& line = first[static_cast<std::size_t>(i)];
        EXPECT_EQ(line["battle"], i + 1);
        EXPECT_EQ(line["won"], true) << line;
        EXPECT_GE(line["tries"].get<int>(), 1);
        for (const char* key : {"stars", "army", "initial_troop", "initial_troops", "portals",
                                "portal_troops", "formation_level", "hero", "coins", "cash"}) {
            EXPECT_TRUE(line.contains(key)) << key;
        }
        ASSERT_EQ(line["portal_troops"].size(), line["portals"].size()) << "one troop per portal";
    }
    PlainJson summary = first.back();
    EXPECT_EQ(summary["battles"], 3);
    EXPECT_EQ(summary["won"], 3);
    EXPECT_TRUE(summary["stuck_at"].is_null());
    summary.erase("wall_seconds");
    PlainJson again = second.back();
    again.erase("wall_seconds");
    EXPECT_EQ(summary, again);
    for (std::size_t i = 0; i + 1 < first.size(); ++i) EXPECT_EQ(first[i], second[i]);
    EXPECT_TRUE(mPlayerData.Names().empty()) << "the run keeps its profile to itself";
}

TEST_F(CampaignSimTest, TheSteadyPlayerSpendsWhatTheHoarderKeeps) {
    std::vector<PlainJson> steady;
    std::vector<PlainJson> hoard;
    ASSERT_EQ(Sim("--campaign 1-1", steady), 0);
    ASSERT_EQ(Sim("--campaign 1-1 --policy hoard", hoard), 0);
    EXPECT_GT(steady[0]["initial_troops"].get<int>(), 5);
    EXPECT_EQ(hoard[0]["initial_troops"], 5);
    EXPECT_LT(steady[0]["coins"].get<int>(), hoard[0]["coins"].get<int>());
    EXPECT_GT(hoard[0]["coins"].get<int>(), 1000) << "a won battle pays its coins";
    // The archer outweighs the level-1 spearman: the steady player's portals field it, the hoarder's
    // keep the spearman they started with.
    EXPECT_EQ(steady[0]["portal_troops"], PlainJson::array({1, 1}));
    EXPECT_EQ(hoard[0]["portal_troops"], PlainJson::array({0, 0}));
}

TEST_F(CampaignSimTest, APlotOfTheRunIsDrawnWithoutChangingIt) {
    const std::filesystem::path plot = mPlayerData / "curve.png";
    std::vector<PlainJson> plain;
    std::vector<PlainJson> plotted;
    ASSERT_EQ(Sim("--campaign 1-3 --seed 4", plain), 0);
    ASSERT_EQ(Sim("--campaign 1-3 --seed 4 --plot '" + plot.string() + "'", plotted), 0);
    ASSERT_EQ(plotted.size(), plain.size());
    for (std::size_t i = 0; i + 1 < plain.size(); ++i) EXPECT_EQ(plotted[i], plain[i]) << "battle " << i + 1;
    const std::string png = iotest::ReadFile(plot).value_or("");
    ASSERT_GT(png.size(), 1000u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST_F(CampaignSimTest, TheProfileAfterTheRunIsSavedForAnotherRunToStartFrom) {
    const std::filesystem::path saved = mPlayerData / "after-2.json";
    std::vector<PlainJson> campaign;
    ASSERT_EQ(Sim("--campaign 1-2 --seed 2 --save-profile '" + saved.string() + "'", campaign), 0);
    ASSERT_EQ(campaign.size(), 3u);
    const PlainJson profile = PlainJson::parse(iotest::ReadFile(saved).value_or(""), nullptr, false);
    ASSERT_TRUE(profile.is_object()) << "the saved profile is plain JSON";
    // It is the player as the last battle line left them: its coins and cash, its two battles won.
    const PlainJson& last = campaign[1];
    int coins = -1;
    int cash = -1;
    for (const PlainJson& item : profile["mInventory"]["mItemList"]) {
        if (item["mId"] == 0) coins = item["mNumOfItem"].get<int>();
        if (item["mId"] == 1) cash = item["mNumOfItem"].get<int>();
    }
    EXPECT_EQ(coins, last["coins"].get<int>());
    EXPECT_EQ(cash, last["cash"].get<int>());
    ASSERT_EQ(profile["mListWinBattle"].size(), 2u) << profile;
    // The endless sim plays from it, as a player who came from those battles.
    std::vector<PlainJson> endless;
    EXPECT_EQ(Sim("--infinite --levels 1 --seed 2 --profile '" + saved.string() + "'", endless), 0);
    EXPECT_FALSE(endless.empty());
}

TEST_F(CampaignSimTest, BadCampaignOptionsAreRefused) {
    std::vector<PlainJson> lines;
    for (const char* args :
         {"--campaign 5-2", "--campaign x", "--campaign 1-2 --policy rush", "--campaign 1-2 --battle 1",
          "--campaign 1-9999", "--campaign 1-2 --retries -1", "--campaign 1-2 --plot /no/such/folder/c.png",
          "--battle 1 --plot c.png", "--campaign 1-2 --save-profile /no/such/folder/p.json",
          "--battle 1 --save-profile p.json", "--infinite --save-profile p.json"}) {
        EXPECT_EQ(Sim(args, lines), 2) << args;
        EXPECT_TRUE(lines.empty()) << args;
    }
}

}  // namespace
