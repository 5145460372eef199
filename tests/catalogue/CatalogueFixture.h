// A temporary assets folder for catalogue tests; the catalogues and the resource root are put back
// afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/ArmyConfig.h"
#include "catalogue/BattleConfig.h"
#include "platform/io/Resources.h"

namespace cataloguetest {

// Gives each test empty catalogues and a resource folder of its own, then puts the earlier state
// back. SetUp copies the contents of the shared catalogues before clearing them and redirects the
// resource root; TearDown reverses both, so a derived SetUp has to call this one first. Tests pass
// JSON text to Write, and TroopFile and LEVEL1 build that text for troops.
class CatalogueTest : public testing::Test {
  protected:
    void SetUp() override {
        armyConfig::ArmyConfig& army = armyConfig::ArmyConfig::Instance();
        battleConfig::BattleConfigMng& battles = battleConfig::BattleConfigMng::Instance();
        mSavedTroops = army.nArmyConfig;
        mSavedForms = army.mFormConfig;
        mSavedBattles = battles.mListBattleConfig;
        mSavedInitDone = battles.mInitDone;
        army.Clear();
        battles.Clear();

        mOldRoot = platform::Resources::Root();
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep test runs in parallel processes out of each
        // other's folders: process 42 running SecondInitAddsNothing of BattleConfigTest gets
        // "ironvale-catalogue-42-BattleConfigTest-SecondInitAddsNothing".
        mRoot = std::filesystem::temp_directory_path() / ("ironvale-catalogue-" + std::to_string(::getpid()) +
                                                          "-" + info->test_suite_name() + "-" + info->name());
        // A folder left by an earlier run with the same process id would otherwise bring stale
        // files into this test.
        std::filesystem::remove_all(mRoot);
        std::filesystem::create_directories(mRoot / "GameData");
        platform::Resources::SetRoot(mRoot);
    }

    void TearDown() override {
        // The root is moved back first, so it does not point at a folder that has been deleted.
        platform::Resources::SetRoot(mOldRoot);
        std::filesystem::remove_all(mRoot);
        armyConfig::ArmyConfig& army = armyConfig::ArmyConfig::Instance();
        battleConfig::BattleConfigMng& battles = battleConfig::BattleConfigMng::Instance();
        army.nArmyConfig = mSavedTroops;
        army.mFormConfig = mSavedForms;
        battles.mListBattleConfig = mSavedBattles;
        battles.mInitDone = mSavedInitDone;
    }

    /// Writes a resource as "<path>.json" under the temporary assets folder.
    void Write(const std::string& resourcePath, const std::string& text) const {
        const std::filesystem::path file = mRoot / (resourcePath + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the test loads it. Opening it truncates, so a second Write to the same
        // path replaces the text.
        std::ofstream(file, std::ios::binary) << text;
    }

    std::filesystem::path mRoot;

  private:
    std::filesystem::path mOldRoot;
    std::vector<armyConfig::TroopConfig> mSavedTroops;
    std::vector<armyConfig::FormConfig> mSavedForms;
    std::vector<battleConfig::BattleConfig> mSavedBattles;
    bool mSavedInitDone = false;
};

/// A troop file with one level-1 entry; extraLevels is spliced into "levelConfig" after it.
inline std::string TroopFile(int id, const std::string& name, const std::string& level1,
                             const std::string& extraLevels = "") {
    // Nothing is put between level1 and extraLevels, so extraLevels must bring its own leading
    // comma.
    return R"({"id": )" + std::to_string(id) + R"(, "Type": 0, "name": ")" + name +
           R"(", "description": "d", "spritePath": "UI/t", "GOPath": "Templates/Units/T", "UnlockCost": 5,
              "levelConfig": [)" +
           level1 + extraLevels + "]}";
}

inline const std::string LEVEL1 =
    R"({"level": 1, "updateCost": 100, "cardRequired": 2, "hp": 100, "atk": 10, "def": 50,
        "atk_spd": 1.0, "atk_range": 9.0, "move_spd": 3.0})";

}  // namespace cataloguetest
