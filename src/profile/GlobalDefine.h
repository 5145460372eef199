// Shared helpers and constants of the game: Base64 text of the save files, item and boss icons, data paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace globalDefine {

class GlobalDefine {
  public:
    /// The UTF-8 bytes of the text as standard Base64 (one line, '=' padded): the form of every save file.
    static std::string Base64Encode(std::string_view plainText);
    /// The bytes behind Base64 text, read as UTF-8 text; none when the text is not Base64.
    static std::optional<std::string> Base64Decode(std::string_view base64EncodedData);

    /// Icon resource of an item: books and cash have their own, every other item shows the coin.
    static std::string_view GetIconPathByID(int id);
    /// Icon resource of a boss; "" for a boss without icon and for any id outside 0..11.
    static std::string_view GetSpriteFromBossID(int id);

    static constexpr std::string_view ENEMY_SPAWNER_PATH = "Towers/EnemySpawner";  ///< enemy portal model
    static constexpr std::string_view PLAYER_SPAWNER_PATH =
        "Towers/PlayerTroopSpawner";  ///< player portal model
    static constexpr std::string_view ARMY_CONFIG_FILE = "GameData/ArmyConfig/armyConfig";
    static constexpr std::string_view FORM_CONFIG_FILE = "GameData/FormConfig/FormConfig";
    static constexpr std::string_view BATTLE_CONFIG_FILE = "GameData/BattleConfig/BattleConfig";

    static constexpr float SKILL_SPAWN_SPD_DURATION = 5.0f;  ///< seconds the spawn-speed skill lasts
    static constexpr float SKILL_SPD_DURATION = 4.0f;        ///< seconds the attack-speed skill lasts
};

}  // namespace globalDefine
