// The daily round from the launch: `ironvale --script tests/e2e/daily_rewards.script` on a returning
// player's data folder (five battles won, a mission done, three hours away), then the files it leaves.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "features/DailyMission.h"
#include "features/IdleReward.h"
#include "platform/io/Preferences.h"
#include "profile/ProfileFixture.h"
#include "support/ProcessRun.h"
#include "support/TestPaths.h"

namespace profiletest {
namespace {

using Json = nlohmann::ordered_json;

class DailyRewardsLoopTest : public ProfileTest {
  protected:
    /// A returning player, written with the game's own code at the real time the game will read.
    void PrepareReturningPlayer() {
        mClock.Set(platform::SystemClock().UtcNow());
        mStart = mClock.UtcNow();
        playerProfile::PlayerProfile& profile = Load();
        for (int id = 1; id <= 5; ++id) profile.WinBattle(id, 3);
        profile.mCurrentBattleID = 6;
        profile.SaveProfile();
        GameFeatures::DailyMissionSystem& missions = GameFeatures::DailyMissionSystem::Instance();
        missions.InitMissionConfig();
        missions.UpdateMissionProcess(GameFeatures::MISSION_KILL_ENEMY, 1000);
        missions.SaveData();
        platform::Preferences::SetInt("IsDoneIntro", 1);
        platform::Preferences::SetInt("FirstOpen", 1);
        platform::Preferences::SetInt("FirstBattle", 1);
        mIdleStart = platform::DateTime{mStart.mUnixSeconds - 3 * 3600};
        platform::Preferences::SetString(IdleRewardMenu::TIME_KEY, mIdleStart.ToText());
        platform::Preferences::Close();
    }
    /// The executable on the prepared folder; stderr goes with stdout only when `withLog`.
    testsupport::ProcessResult Ironvale(const std::string& args, bool withLog) const {
        return testsupport::RunShell(
            std::string("'") + support::IronvaleExe() + "' --assets '" + platform::SourceAssetsDir() +
            "' --data-dir '" + mFolder.Path().string() + "' " + args + (withLog ? " 2>&1" : " 2>/dev/null"));
    }
    static int Quantity(const Json& profile, int itemId) {
        for (const Json& item : profile["mInventory"]["mItemList"]) {
            if (item["mId"] == itemId) return item["mNumOfItem"].get<int>();
        }
        return 0;
    }

    platform::DateTime mStart;
    platform::DateTime mIdleStart;
};

TEST_F(DailyRewardsLoopTest, ASpinAMissionAndTheIdleRewardAreClaimedAndSaved) {
    PrepareReturningPlayer();
    const std::string script =
        std::string(platform::SourceAssetsDir()) + "/../tests/e2e/daily_rewards.script";
    const testsupport::ProcessResult run = Ironvale("--script '" + script + "'", true);
    ASSERT_EQ(run.exitCode, 0) << run.out;

    // The roulette's file: one free spin used, none earned.
    const Json spins = Stored(mFolder / "lr.abx");
    EXPECT_EQ(spins["mFreeSpin"], 1);
    EXPECT_EQ(spins["mTotalSpin"], 0);
    EXPECT_EQ(spins["mNumberAdsRemain"], 4);
    // The missions' file: the finished mission is claimed.
    const Json missions = Stored(MissionPath());
    EXPECT_EQ(missions["mListMission"][0]["mClaimed"], true);
    EXPECT_EQ(missions["mListMission"][0]["mCurrentProcess"], missions["mListMission"][0]["mRequirement"]);
    // The idle clock restarted at the claim.
    platform::Preferences::Open(mFolder / "prefs.json");
    const auto restarted =
        platform::DateTime::FromText(platform::Preferences::GetString(IdleRewardMenu::TIME_KEY));
    ASSERT_TRUE(restarted.has_value());
    EXPECT_GE(restarted->mUnixSeconds, mStart.mUnixSeconds);

    // The profile: 15 stars gather 120 coins and 2.25 cash an hour; three hours (and the seconds the run
    // took) pay 360 coins and 6 cash; the mission pays its 300 coins; the wheel's coins or cash on top.
    const testsupport::ProcessResult show = Ironvale("profile show", false);
    ASSERT_EQ(show.exitCode, 0) << show.out;
    const Json profile = Json::parse(show.out, nullptr, false);
    ASSERT_FALSE(profile.is_discarded()) << show.out;
    const int coins = Quantity(profile, playerProfile::ITEM_COIND) - 1000;
    const int cash = Quantity(profile, playerProfile::ITEM_CASH) - 50;
    EXPECT_GE(coins, 360 + 300);
    EXPECT_GE(cash, 6);
    EXPECT_TRUE(coins > 360 + 300 + 2 || cash > 6 + 1) << "the wheel paid its sector";
}

}  // namespace
}  // namespace profiletest
