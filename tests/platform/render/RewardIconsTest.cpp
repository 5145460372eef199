// The reward screens' pictures: every sprite their templates name has a drawing, and the chests, frames
// and packs are solid where a finger lands.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "platform/io/Resources.h"
#include "platform/render/Icons.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/RewardIcons.h"

namespace {

using platform::render::IconLibrary;

/// Every sprite path a document names: images' "mSprite" and the chest and frame lists of the screens.
void CollectSprites(const nlohmann::json& node, std::set<std::string>& out) {
    // Walks the JSON tree depth first. A matching key adds its string, or the strings of its list,
    // and the value is then walked as well, so sprites nested at any depth are found. Strings
    // under other keys are passed over, and the set drops paths that several documents share.
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            // The suffix test is case-sensitive and takes in any key that ends in "Frame"; a key
            // ending in "Frames" would not match.
            const bool sprite = key == "mSprite" || key.ends_with("Frame") || key == "listChestSprite";
            if (sprite && value.is_string()) out.insert(value.get<std::string>());
            if (sprite && value.is_array()) {
                // A list element that is not a string makes get throw, which fails the test rather
                // than skipping the entry.
                for (const auto& path : value) out.insert(path.get<std::string>());
            }
            CollectSprites(value, out);
        }
    } else if (node.is_array()) {
        for (const auto& element : node) CollectSprites(element, out);
    }
}

class RewardIcons : public rendertest::RenderTest {};

TEST_F(RewardIcons, EverySpriteOfTheRewardScreensHasADrawing) {
    IconLibrary& icons = IconLibrary::Shared();
    platform::render::RegisterRewardIcons(icons);
    std::set<std::string> sprites;
    for (const char* document :
         {"Templates/UI/Popups/New_BattleResultPopup", "Templates/UI/Popups/RewardItemEntry",
          "Templates/UI/Popups/CardEntry", "Templates/UI/Menus/CardPackMenu"}) {
        const std::optional<std::string> text = platform::Resources::LoadText(document);
        ASSERT_TRUE(text) << document;
        CollectSprites(nlohmann::json::parse(*text), sprites);
    }
    // These two known paths prove that the walk found something; with an empty set the loop below
    // would pass without checking anything.
    EXPECT_TRUE(sprites.contains("UI/Chest/chest_big"));
    EXPECT_TRUE(sprites.contains("UI/CardFrames/frame_legend"));
    for (const std::string& sprite : sprites) {
        EXPECT_TRUE(icons.Has(sprite)) << sprite;
        if (sprite.starts_with("UI/Chest/") || sprite.starts_with("UI/CardFrames/") ||
            sprite.starts_with("UI/CardPacks/")) {
            // The point is the middle of the picture in 0 to 1 coordinates. The optional has to be
            // asserted before it is dereferenced.
            const std::optional<float> alpha = icons.AlphaAt(sprite, {0.5f, 0.5f});
            ASSERT_TRUE(alpha) << sprite;
            EXPECT_GT(*alpha, 0.5f) << sprite;
        }
    }
}

}  // namespace
