// A battle played headless fields the player's own army: the troop each portal was given, and the
// formation the player chose for battle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/CharSpawner.h"
#include "campaign/BattleSimulation.h"
#include "campaign/CampaignFixture.h"
#include "platform/io/Preferences.h"
#include "profile/PlayerProfile.h"

namespace {

using campaigntest::CampaignTest;
using playerProfile::PlayerProfile;

class BattleSimulationTest : public CampaignTest {
  protected:
    /// Sets a troop's level in the player's army, adding the troop when it is missing.
    static void SetTroopLevel(int troopId, int level) {
        auto& troops = PlayerProfile::Instance().GetArmyProfile().GetListArmies();
        for (playerProfile::ArmyDefine& troop : troops) {
            if (troop.ArmyId == troopId) {
                troop.ArmyLevel = level;
                return;
            }
        }
        troops.emplace_back(troopId, level, 0);
    }

    static campaignSim::SimResult PlayBattleOne() {
        campaignSim::SimOptions options;
        options.mBattle = 1;
        options.mSeed = 3;
        options.mMaxGameSeconds = 20.0f;
        return campaignSim::RunBattle(options);
    }
};

struct PortalCase {
    const char* name;
    int troopId;      ///< troop added to the army, or -1
    int troopLevel;   ///< its level (0: cards held, still locked)
    int portalTroop;  ///< the saved portal choice, or -1 for none
    int fielded;      ///< the troop the portal fields
};

TEST_F(BattleSimulationTest, ThePortalFieldsTheTroopThePlayerGaveIt) {
    const PortalCase cases[] = {
        {"a new player's portal fields spearmen", -1, 0, -1, 0},
        {"archers chosen for the portal", 1, 3, 1, 1},
        {"a swordsman unlocked and chosen", 2, 1, 2, 2},
        {"a choice of a troop still locked keeps the spearmen", 2, 0, 2, 0},
        {"a choice of a troop not in the army keeps the spearmen", -1, 0, 5, 0},
    };
    for (const PortalCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Preferences::DeleteAll();
        if (c.troopId >= 0) SetTroopLevel(c.troopId, c.troopLevel);
        if (c.portalTroop >= 0) platform::Preferences::SetInt(PortalSaveKey(0), c.portalTroop);
        const campaignSim::SimResult result = PlayBattleOne();
        ASSERT_TRUE(result.mError.empty()) << result.mError;
        ASSERT_EQ(result.mPortals.size(), 1u) << "a new player has one portal";
        EXPECT_EQ(result.mPortals[0].mTroopId, c.fielded);
        const int level = PlayerProfile::Instance().GetArmyProfile().GetArmyDefineById(c.fielded)->ArmyLevel;
        EXPECT_EQ(result.mPortals[0].mLevel, level);
        EXPECT_GT(result.mPortals[0].mInterval, 0.0f);
        if (c.troopId >= 0) SetTroopLevel(c.troopId, 0);
    }
}

TEST_F(BattleSimulationTest, TheAutopilotFormsUpInTheFormationChosenForBattle) {
    EXPECT_EQ(PlayBattleOne().mFormation, 0) << "a new player's choice";
    PlayerProfile::Instance().GetArmyProfile().SetSelectedForm(2);
    EXPECT_EQ(PlayBattleOne().mFormation, 2);
}

}  // namespace
