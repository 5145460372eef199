// Loads the three game data catalogues in the order the start-up needs, and checks them together.
#include "catalogue/Catalogue.h"

#include "catalogue/ArmyConfig.h"
#include "catalogue/BattleConfig.h"
#include "catalogue/GameDataCheck.h"
#include "platform/io/Log.h"

namespace catalogue {
namespace {

void ClearAll() {
    armyConfig::ArmyConfig::Instance().Clear();
    battleConfig::BattleConfigMng::Instance().Clear();
}

/// Keeps the first error line the loaders write, so a command can repeat it in its own message.
class FirstError {
  public:
    FirstError() {
        platform::log::SetErrorObserver([this](std::string_view line) {
            if (mLine.empty()) mLine = std::string(line);
        });
    }
    ~FirstError() { platform::log::SetErrorObserver(nullptr); }
    FirstError(const FirstError&) = delete;
    FirstError& operator=(const FirstError&) = delete;
    const std::string& Line() const { return mLine; }

  private:
    std::string mLine;
};

}  // namespace

bool LoadAll(std::string* problem) {
    ClearAll();
    FirstError firstError;
    armyConfig::ArmyConfig& army = armyConfig::ArmyConfig::Instance();
    battleConfig::BattleConfigMng& battles = battleConfig::BattleConfigMng::Instance();
    bool loaded = army.InitTroopData(ARMY_CONFIG_FILE) && army.InitFormData(FORM_CONFIG_FILE) &&
                  battles.InitBattleConfig(BATTLE_CONFIG_FILE);
    if (loaded) {
        if (const std::string fault = CheckBattles(battles, army); !fault.empty()) {
            platform::log::Error(std::string(BATTLE_CONFIG_FILE) + ": " + fault);
            loaded = false;
        }
    }
    if (!loaded) {
        ClearAll();
        if (problem)
            *problem = firstError.Line().empty() ? "the game data cannot be loaded" : firstError.Line();
    }
    return loaded;
}

}  // namespace catalogue
