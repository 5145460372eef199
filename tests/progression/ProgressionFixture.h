// The shell's headless menu world with the progression screens registered, the real troop and formation
// catalogues, and a data folder of its own for the saves the screens make.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "battle/RegisterBattle.h"
#include "catalogue/ArmyConfig.h"
#include "platform/EngineComponents.h"
#include "platform/io/DataFolder.h"
#include "platform/io/TempFolder.h"
#include "profile/GlobalDefine.h"
#include "profile/PlayerProfile.h"
#include "progression/RegisterProgression.h"
#include "shell/ShellFixture.h"

namespace progressiontest {

using playerProfile::ITEM_CASH;
using playerProfile::ITEM_COIND;
using playerProfile::PlayerProfile;

class ProgressionTest : public shelltest::ShellTest {
  protected:
    static void SetUpTestSuite() {
        ShellTest::SetUpTestSuite();
        platform::RegisterEngineComponents(platform::ComponentRegistry::Global());
        // The previews play the units' own animator controllers, whose hooks are battle types.
        RegisterBattleComponents(platform::ComponentRegistry::Global());
        RegisterProgressionComponents(platform::ComponentRegistry::Global());
    }
    void SetUp() override {
        ShellTest::SetUp();
        mOldData = platform::DataFolder::Get();
        ASSERT_TRUE(platform::DataFolder::Set(mData.Path()));
        armyConfig::ArmyConfig& army = armyConfig::ArmyConfig::Instance();
        mSavedTroops = army.nArmyConfig;
        mSavedForms = army.mFormConfig;
        army.Clear();
        ASSERT_TRUE(army.InitTroopData(globalDefine::GlobalDefine::ARMY_CONFIG_FILE));
        ASSERT_TRUE(army.InitFormData(globalDefine::GlobalDefine::FORM_CONFIG_FILE));
        PlayerProfile::Instance().mInitialDone = true;
    }
    void TearDown() override {
        armyConfig::ArmyConfig& army = armyConfig::ArmyConfig::Instance();
        army.nArmyConfig = mSavedTroops;
        army.mFormConfig = mSavedForms;
        ShellTest::TearDown();
        if (mOldData.empty()) {
            platform::DataFolder::Clear();
        } else {
            platform::DataFolder::Set(mOldData);
        }
    }

    /// A profile holding these coins and cash and the given troops (id, level, cards).
    static PlayerProfile& Player(int coins, int cash, std::vector<playerProfile::ArmyDefine> troops = {}) {
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.GetInventoryProfile().mItemList = {{ITEM_COIND, coins}, {ITEM_CASH, cash}};
        profile.GetArmyProfile().mListArmies = std::move(troops);
        return profile;
    }
    static int Coins() { return PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_COIND); }
    static int Cash() { return PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_CASH); }
    static const playerProfile::ArmyDefine* Troop(int id) {
        return PlayerProfile::Instance().GetArmyProfile().GetArmyDefineById(id);
    }
    /// The level-up price of a troop from `level`, read from the catalogue.
    static int UpgradeCost(int troopId, int level) {
        return armyConfig::ArmyConfig::Instance()
            .GetTroopConfigById(troopId)
            ->GetConfigBylevel(level + 1)
            ->mUpgradeCost;
    }

    iotest::TempFolder mData;

  private:
    std::filesystem::path mOldData;
    std::vector<armyConfig::TroopConfig> mSavedTroops;
    std::vector<armyConfig::FormConfig> mSavedForms;
};

}  // namespace progressiontest
