// Shared helpers and constants of the game.
#include "profile/GlobalDefine.h"

#include <array>

#include "platform/io/Base64.h"
#include "profile/Inventory.h"

namespace globalDefine {
namespace {

/// Boss icons by boss id; bosses 6 to 9 have no picture of their own.
constexpr std::array<std::string_view, 12> BOSS_ICONS = {
    "Charactors/Orcs/Icon/Orc_axe",
    "Charactors/Orcs/Icon/Orc_axe",
    "Charactors/Orcs/Icon/Orc_Berserker",
    "Charactors/Orcs/Icon/Orc_hogRider",
    "Charactors/Orcs/Icon/Orc_tank",
    "Charactors/Orcs/Icon/Orc_DrakeFly",
    "",
    "",
    "",
    "",
    "Charactors/Boss/Icon/batBoss",
    "Charactors/Boss/Icon/SpiderBoss",
};

}  // namespace

std::string GlobalDefine::Base64Encode(std::string_view plainText) {
    return platform::base64::Encode(plainText);
}

std::optional<std::string> GlobalDefine::Base64Decode(std::string_view base64EncodedData) {
    return platform::base64::Decode(base64EncodedData);
}

// Ids without a case, even ones outside eITEM_ID, reach the default, so the path returned is never
// empty.
std::string_view GlobalDefine::GetIconPathByID(int id) {
    switch (id) {
        case playerProfile::ITEM_BOOK:
            return "UI/ItemsIcon/icon_book";
        case playerProfile::ITEM_CASH:
            return "UI/ItemsIcon/icon_gem";
        default:
            return "UI/ItemsIcon/icon_gold";
    }
}

// The view points into string literals, so a caller may keep it for the whole run.
std::string_view GlobalDefine::GetSpriteFromBossID(int id) {
    // The range is tested on the signed id before the cast: -1 turned into std::size_t would be a
    // huge index. With 12 entries, id 11 gives the last icon and id 12 gives "".
    if (id < 0 || id >= static_cast<int>(BOSS_ICONS.size())) return "";
    return BOSS_ICONS[static_cast<std::size_t>(id)];
}

}  // namespace globalDefine
