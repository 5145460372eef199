// The whole game loop headless: `ironvale --script tests/e2e/campaign_loop.script` on a new data folder,
// then the save it leaves read back with `ironvale profile show`.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/io/TempFolder.h"
#include "support/ProcessRun.h"
#include "support/TestPaths.h"

namespace {

using Json = nlohmann::ordered_json;

struct RunResult {
    int exitCode = -1;
    std::string out;  ///< stdout
    std::string err;  ///< stderr
};

class CampaignLoopTest : public testing::Test {
  protected:
    RunResult Ironvale(const std::string& args) const {
        const std::filesystem::path errFile = mScratch / "stderr.txt";
        const std::string command = std::string("'") + support::IronvaleExe() + "' --assets '" +
                                    platform::SourceAssetsDir() + "' --data-dir '" + mData.Path().string() +
                                    "' " + args + " 2>'" + errFile.string() + "'";
        const testsupport::ProcessResult process = testsupport::RunShell(command);
        RunResult result;
        result.exitCode = process.exitCode;
        result.out = process.out;
        result.err = iotest::ReadFile(errFile).value_or("");
        return result;
    }

    /// Coins of battle 1's reward in the catalogue.
    int BattleOneCoins() const {
        const RunResult battle = Ironvale("catalogue --battle 1 --json");
        const Json config = Json::parse(battle.out, nullptr, false);
        if (config.is_discarded()) return -1;
        for (const Json& reward : config["rewards"]) {
            if (reward["itemId"] == 0) return reward["numOfItems"].get<int>();
        }
        return 0;
    }

    static int Quantity(const Json& profile, int itemId) {
        for (const Json& item : profile["mInventory"]["mItemList"]) {
            if (item["mId"] == itemId) return item["mNumOfItem"].get<int>();
        }
        return 0;
    }

    iotest::TempFolder mData;
    iotest::TempFolder mScratch;
};

TEST_F(CampaignLoopTest, FirstBattleWonFromTheLaunchIsSavedAndPaid) {
    const std::string script =
        std::string(platform::SourceAssetsDir()) + "/../tests/e2e/campaign_loop.script";
    const RunResult loop = Ironvale("--script '" + script + "'");
    ASSERT_EQ(loop.exitCode, 0) << loop.err;

    const RunResult show = Ironvale("profile show");
    ASSERT_EQ(show.exitCode, 0) << show.err;
    const Json profile = Json::parse(show.out, nullptr, false);
    ASSERT_FALSE(profile.is_discarded()) << show.out;

    EXPECT_EQ(profile["mCurrentBattleID"], 2);
    ASSERT_EQ(profile["mListWinBattle"].size(), 1u);
    EXPECT_EQ(profile["mListWinBattle"][0]["mId"], 1);
    EXPECT_GE(profile["mListWinBattle"][0]["mNumOfStar"].get<int>(), 1);
    // A new player starts with 1000 coins and 50 cash; battle 1 pays its coins (x 5.5) and the first
    // victory's cash, and the card pack costs 200 coins.
    const int battleCoins = static_cast<int>(static_cast<float>(BattleOneCoins()) * 5.5f);
    EXPECT_EQ(Quantity(profile, 0), 1000 + battleCoins - 200);
    EXPECT_EQ(Quantity(profile, 1), 51);
    EXPECT_EQ(Quantity(profile, 2), 1);
    // The chest before battle 2 holds one archer card; the pack five cards of the first troops.
    int cards = 0;
    for (const Json& troop : profile["mArmy"]["mListArmies"]) {
        cards += troop["_card"].get<int>();
        EXPECT_LE(troop["ArmyId"].get<int>(), 2) << "troops past 2 are held back this early";
    }
    EXPECT_EQ(cards, 6);
}

}  // namespace
