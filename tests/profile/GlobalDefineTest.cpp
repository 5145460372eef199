// The shared helpers: Base64 text of the saves, item icons and boss icons.
#include <gtest/gtest.h>

#include "profile/GlobalDefine.h"
#include "profile/Inventory.h"

namespace {

using globalDefine::GlobalDefine;

// The text holds characters of several bytes, so getting it back unchanged shows that the bytes
// are kept as they are. The two bytes of "ab" fill three symbols and one padding sign. Text with a
// space or an exclamation mark gives no value, not an empty string.
TEST(GlobalDefine, Base64KeepsUtf8TextAndRefusesOtherText) {
    const std::string text = "Héros ⚔ \"Ironvale\"";
    const std::string encoded = GlobalDefine::Base64Encode(text);
    EXPECT_EQ(encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(GlobalDefine::Base64Decode(encoded), text);
    EXPECT_EQ(GlobalDefine::Base64Encode("ab"), "YWI=");
    EXPECT_EQ(GlobalDefine::Base64Decode("not base64!"), std::nullopt);
}

TEST(GlobalDefine, ItemIconsAndBossIcons) {
    EXPECT_EQ(GlobalDefine::GetIconPathByID(playerProfile::ITEM_BOOK), "UI/ItemsIcon/icon_book");
    EXPECT_EQ(GlobalDefine::GetIconPathByID(playerProfile::ITEM_CASH), "UI/ItemsIcon/icon_gem");
    // Gold is the icon for every id without one of its own, so unknown and negative ids still show
    // a picture.
    for (int id : {0, 3, 8, 42, -1})
        EXPECT_EQ(GlobalDefine::GetIconPathByID(id), "UI/ItemsIcon/icon_gold") << id;

    // Ids 0 and 1 share one icon. Unlike items, bosses have no fallback: an id in the gap between
    // 5 and 10 or outside the range gives an empty path.
    const std::pair<int, const char*> bosses[] = {
        {0, "Charactors/Orcs/Icon/Orc_axe"},
        {1, "Charactors/Orcs/Icon/Orc_axe"},
        {2, "Charactors/Orcs/Icon/Orc_Berserker"},
        {3, "Charactors/Orcs/Icon/Orc_hogRider"},
        {4, "Charactors/Orcs/Icon/Orc_tank"},
        {5, "Charactors/Orcs/Icon/Orc_DrakeFly"},
        {6, ""},
        {9, ""},
        {10, "Charactors/Boss/Icon/batBoss"},
        {11, "Charactors/Boss/Icon/SpiderBoss"},
        {12, ""},
        {-1, ""},
    };
    for (const auto& [id, path] : bosses) EXPECT_EQ(GlobalDefine::GetSpriteFromBossID(id), path) << id;
}

}  // namespace
