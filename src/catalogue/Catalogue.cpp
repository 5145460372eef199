// Loads the three game data catalogues in the order the start-up needs.
#include "catalogue/Catalogue.h"

#include "catalogue/ArmyConfig.h"
#include "catalogue/BattleConfig.h"

namespace catalogue {
namespace {

void ClearAll() {
    armyConfig::ArmyConfig::Instance().Clear();
    battleConfig::BattleConfigMng::Instance().Clear();
}

}  // namespace

bool LoadAll() {
    ClearAll();
    armyConfig::ArmyConfig& army = armyConfig::ArmyConfig::Instance();
    const bool loaded = army.InitTroopData(ARMY_CONFIG_FILE) && army.InitFormData(FORM_CONFIG_FILE) &&
                        battleConfig::BattleConfigMng::Instance().InitBattleConfig(BATTLE_CONFIG_FILE);
    if (!loaded) ClearAll();
    return loaded;
}

}  // namespace catalogue
