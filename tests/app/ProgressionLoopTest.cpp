// Growing the army from the launch, headless: `ironvale --script tests/e2e/progression_loop.script` on a
// new data folder wins battle 1, unlocks the swordsman and fights battle 2 with it, levels up the archer,
// and the save read back with `ironvale profile show` holds all of it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/io/TempFolder.h"
#include "support/ProcessRun.h"
#include "support/TestPaths.h"

namespace {

using Json = nlohmann::ordered_json;

class ProgressionLoopTest : public testing::Test {
  protected:
    testsupport::ProcessResult Ironvale(const std::string& args) const {
        return testsupport::RunShell(std::string("'") + support::IronvaleExe() + "' --assets '" +
                                     platform::SourceAssetsDir() + "' --data-dir '" + mData.Path().string() +
                                     "' " + args + " 2>&1");
    }
    static const Json* Troop(const Json& profile, int id) {
        for (const Json& troop : profile["mArmy"]["mListArmies"]) {
            if (troop["ArmyId"] == id) return &troop;
        }
        return nullptr;
    }

    iotest::TempFolder mData;
};

TEST_F(ProgressionLoopTest, AnUnlockedTroopFightsTheNextBattleAndALevelUpIsSaved) {
    const std::string script =
        std::string(platform::SourceAssetsDir()) + "/../tests/e2e/progression_loop.script";
    const testsupport::ProcessResult loop = Ironvale("--script '" + script + "'");
    ASSERT_EQ(loop.exitCode, 0) << loop.out;

    const testsupport::ProcessResult show = Ironvale("profile show");
    ASSERT_EQ(show.exitCode, 0) << show.out;
    const Json profile = Json::parse(show.out, nullptr, false);
    ASSERT_FALSE(profile.is_discarded()) << show.out;
    EXPECT_EQ(profile["mCurrentBattleID"], 3);
    ASSERT_EQ(profile["mListWinBattle"].size(), 2u);
    EXPECT_EQ(profile["mCurrentInitiTroopId"], 2) << "the swordsman led battle 2's initial troops";
    const Json* swordsman = Troop(profile, 2);
    ASSERT_NE(swordsman, nullptr);
    EXPECT_EQ((*swordsman)["ArmyLevel"], 1);
    const Json* archer = Troop(profile, 1);
    ASSERT_NE(archer, nullptr);
    EXPECT_EQ((*archer)["ArmyLevel"], 2);
    EXPECT_EQ((*archer)["_card"], 0) << "the level-up took its five cards";
}

}  // namespace
