// The code-drawn icons: every path the game asks for is known, unknown ones draw a placeholder once
// warned about, and taps can read the icons' transparent parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/render/Icons.h"
#include "platform/render/Offscreen.h"
#include "platform/render/RenderFixture.h"
#include "profile/GlobalDefine.h"
#include "support/LogGuard.h"

namespace {

using platform::render::IconLibrary;

// Checks the shared icon library by its string paths, without drawing more than it must. The first
// two tests gather paths from constants, game lookups and troop ids, and ask whether each is
// known. The others draw into a small offscreen target or sample alpha, so they cover what a
// caller sees for both a known and an unknown path. The library is a process-wide instance.
class Icons : public rendertest::RenderTest {};

TEST_F(Icons, KnowsTheCurrencyStarAndBossPaths) {
    const IconLibrary& icons = IconLibrary::Shared();
    for (const char* path : {IconLibrary::GOLD, IconLibrary::GEM, IconLibrary::BOOK,
                             IconLibrary::INFINITY_GEM, IconLibrary::STAR, IconLibrary::STAR_GREY}) {
        EXPECT_TRUE(icons.Has(path)) << path;
    }
    for (int item = 0; item <= 8; ++item) {
        EXPECT_TRUE(icons.Has(globalDefine::GlobalDefine::GetIconPathByID(item))) << "item " << item;
    }
    for (int boss = 0; boss < 12; ++boss) {
        const std::string_view path = globalDefine::GlobalDefine::GetSpriteFromBossID(boss);
        // A boss id with no sprite gives an empty path and is skipped, so only named sprites have
        // to be known.
        if (!path.empty()) {
            EXPECT_TRUE(icons.Has(path)) << path;
        }
    }
}

TEST_F(Icons, KnowsAPortraitAndSilhouettesForEveryTroopFile) {
    const std::vector<int> ids = platform::render::TroopIdsInGameData();
    // The exact count stops the test early: with an empty id list the loop below would pass
    // without checking anything.
    ASSERT_EQ(ids.size(), 24u);
    const IconLibrary& icons = IconLibrary::Shared();
    const std::vector<std::string> known = icons.KnownPaths();
    for (const int id : ids) {
        const std::string portrait = "UI/TroopIcons/troop_" + std::to_string(id);
        for (const std::string& path : {portrait, portrait + "_shadow", portrait + "_shadow_2"}) {
            EXPECT_TRUE(icons.Has(path)) << path;
            // The lookup and the listing must agree, so a path that Has accepts must also appear
            // in KnownPaths.
            EXPECT_NE(std::find(known.begin(), known.end(), path), known.end()) << path;
        }
    }
    EXPECT_FALSE(icons.Has("UI/TroopIcons/troop_999"));
    // The bare prefix with no number must be refused too, so matching on the start of the path is
    // not enough.
    EXPECT_FALSE(icons.Has("UI/TroopIcons/troop_"));
}

TEST_F(Icons, UnknownPathDrawsAPlaceholderAndWarnsOnce) {
    platform::render::OffscreenTarget target(64, 64);
    platform::render::Painter painter(target.Renderer());
    // Clearing to zero alpha means that any alpha found at the centre later comes from the
    // placeholder.
    painter.Clear({0, 0, 0, 0});
    IconLibrary::Shared().Draw(painter, "UI/Nowhere/icon_missing", {0.0f, 0.0f, 64.0f, 64.0f});
    IconLibrary::Shared().Draw(painter, "UI/Nowhere/icon_missing", {0.0f, 0.0f, 64.0f, 64.0f});
    painter.Flush();
    EXPECT_GT(target.PixelAt(32, 32).a, 0) << "the placeholder is drawn";
    const auto& lines = testsupport::LoggedLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("icon_missing") != std::string::npos; }),
              1);
}

TEST_F(Icons, AlphaOfARoundIconIsSolidInsideAndClearInTheCorners) {
    IconLibrary& icons = IconLibrary::Shared();
    const std::optional<float> centre = icons.AlphaAt(IconLibrary::GOLD, {0.5f, 0.5f});
    const std::optional<float> corner = icons.AlphaAt(IconLibrary::GOLD, {0.02f, 0.98f});
    // Both optionals must hold a value before they are dereferenced below.
    ASSERT_TRUE(centre && corner);
    EXPECT_FLOAT_EQ(*centre, 1.0f);
    EXPECT_FLOAT_EQ(*corner, 0.0f);
    // An unknown path gives no value at all, which callers can tell apart from a transparent 0.
    EXPECT_FALSE(icons.AlphaAt("UI/Nowhere/else", {0.5f, 0.5f}));
}

}  // namespace
