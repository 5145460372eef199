// Troops and shadows drawn from their sprites look as they do drawn shape by shape.
#include "platform/render/FigureSprites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/render/Media.h"
#include "platform/render/Offscreen.h"
#include "platform/render/Palette.h"
#include "platform/render/Sketch.h"

namespace {

using platform::Vector2;
using platform::render::Action;
using platform::render::FigurePose;
using platform::render::FigureSprites;
using platform::render::OffscreenTarget;
using platform::render::Painter;
using platform::render::Rgba;

// Draws the same figure or shadow twice, once shape by shape and once through FigureSprites, and
// compares the two frames pixel by pixel. A Pair holds both frames with their painters, and Finish
// has to run before the pixels are read. The other tests watch the cache itself: which looks share
// a sprite, which kinds and sizes it refuses, and when unused sprites go.
constexpr int SIZE = 200;
constexpr Rgba GRASS = Rgba::Hex(0x6AA552);
constexpr Vector2 ANCHOR{100.0f, 140.0f};
constexpr float SCALE = 32.0f;  ///< pixels per unit: exactly one of the sprite size steps

/// Share of the pixels of two frames that differ by more than a faint step of colour.
float DifferingShare(const OffscreenTarget& a, const OffscreenTarget& b) {
    int differing = 0;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const Rgba p = a.PixelAt(x, y);
            const Rgba q = b.PixelAt(x, y);
            // The colour channel that differs most decides. A step of up to 24 out of 255 passes,
            // which allows for the soft edges of a scaled or blended sprite.
            const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            if (d > 24) ++differing;
        }
    }
    return static_cast<float>(differing) / static_cast<float>(SIZE * SIZE);
}

/// Two frames on grass: one drawn directly, one through the sprites.
struct Pair {
    // The order of these members matters. The painters and the sprites are built on the targets'
    // renderers, so the targets come first and, as members are destroyed in reverse, go last.
    OffscreenTarget direct{SIZE, SIZE};
    OffscreenTarget cached{SIZE, SIZE};
    Painter directPainter{direct.Renderer()};
    Painter cachedPainter{cached.Renderer()};
    FigureSprites sprites{cached.Renderer()};

    Pair() {
        directPainter.Clear(GRASS);
        cachedPainter.Clear(GRASS);
    }
    void Finish() {
        directPainter.Flush();
        cachedPainter.Flush();
    }
};

class FigureSpritesTest : public testing::Test {
  protected:
    // This runs before the test body, which is why a Pair is made inside each test: as a member of
    // the fixture it would be built before the media had started.
    void SetUp() override { platform::render::StartOffscreenMedia(); }
};

TEST_F(FigureSpritesTest, ATroopFromItsSpriteLooksAsDrawnDirectly) {
    // Poses at the middle of a sprite frame (idle at the start of a clock frame), so both show one pose.
    const struct {
        const char* kind;
        const char* palette;
        Action action;
        float phase;
        // The phases other than 0 are odd sixteenths, each the middle of an eighth of the clip:
        // 0.3125 lies halfway between 0.25 and 0.375.
        float facing;
    } cases[] = {
        {"spearman", "player", Action::Run, 0.3125f, 1.0f},
        {"archer", "player", Action::Attack, 0.5625f, -1.0f},
        {"mage", "player", Action::Attack, 0.4375f, 1.0f},
        {"horseman", "player", Action::Run, 0.0625f, -1.0f},
        {"orc_shaman", "orc", Action::Hit, 0.6875f, -1.0f},
        {"orc_hogrider", "orc", Action::Idle, 0.0f, 1.0f},
        {"orc_berserker", "orc", Action::Die, 0.1875f, 1.0f},
    };
    for (const auto& c : cases) {
        Pair pair;
        const FigurePose pose = platform::render::PoseFor(c.action, c.phase, 1.0f, 0.0f);
        const platform::render::SidePalette& palette = platform::render::PaletteByName(c.palette);
        platform::render::Sketch sketch(pair.directPainter, ANCHOR, SCALE, c.facing);
        // On the direct side tilt, flash and alpha are set on the sketch by hand before the figure
        // is drawn. FigureSprites::Draw gets the whole pose and has to arrive at the same look by
        // itself.
        sketch.SetTilt(pose.fall * platform::render::FallRadians(c.kind));
        sketch.SetFlash(pose.flash);
        sketch.SetAlpha(pose.alpha);
        platform::render::DrawFigure(sketch, c.kind, pose, {&palette, 0.0f, false});
        ASSERT_TRUE(FigureSprites::Caches(c.kind)) << c.kind;
        // A refused draw would leave this frame as bare grass, so the test stops here instead of
        // comparing it.
        ASSERT_TRUE(pair.sprites.Draw(pair.cachedPainter, ANCHOR, SCALE, c.facing, c.kind, pose, palette,
                                      false, 0.0f));
        pair.Finish();
        // The frame has 40000 pixels, so fewer than 400 may differ.
        EXPECT_LT(DifferingShare(pair.direct, pair.cached), 0.01f) << c.kind;
    }
}

TEST_F(FigureSpritesTest, OneSpriteServesEveryTroopOfTheSameLook) {
    Pair pair;
    const FigurePose pose = platform::render::PoseFor(Action::Run, 0.3f, 1.0f, 0.0f);
    const auto& palette = platform::render::PaletteByName("orc");
    for (int i = 0; i < 5; ++i) {
        // The troops stand at x 20, 55, 90, 125 and 160. Position is the one thing that changes,
        // and it must not lead to a new sprite.
        const Vector2 at{20.0f + 35.0f * static_cast<float>(i), 140.0f};
        EXPECT_TRUE(
            pair.sprites.Draw(pair.cachedPainter, at, SCALE, 1.0f, "orc_grunt", pose, palette, false, 0.0f));
    }
    EXPECT_EQ(pair.sprites.Size(), 1u);
    // Another frame of the clip is a sprite of its own; the old one is kept while in use.
    const FigurePose later = platform::render::PoseFor(Action::Run, 0.8f, 1.0f, 0.0f);
    pair.sprites.Draw(pair.cachedPainter, ANCHOR, SCALE, 1.0f, "orc_grunt", later, palette, false, 0.0f);
    EXPECT_EQ(pair.sprites.Size(), 2u);
}

TEST_F(FigureSpritesTest, BeastsAndHugeFiguresAreLeftToDirectDrawing) {
    EXPECT_FALSE(FigureSprites::Caches("dragon"));
    EXPECT_FALSE(FigureSprites::Caches("portal"));
    EXPECT_FALSE(FigureSprites::Caches("arrow"));
    EXPECT_FALSE(FigureSprites::Caches("tree"));
    Pair pair;
    const FigurePose pose;
    // At 400 pixels per unit even a kind that is normally cached is refused. False tells the
    // caller to draw the figure directly, and no sprite is stored for the attempt.
    EXPECT_FALSE(pair.sprites.Draw(pair.cachedPainter, ANCHOR, 400.0f, 1.0f, "spearman", pose,
                                   platform::render::PaletteByName("player"), false, 0.0f));
    EXPECT_EQ(pair.sprites.Size(), 0u);
}

TEST_F(FigureSpritesTest, AShadowFromItsSpriteLooksAsDrawnDirectly) {
    Pair pair;
    const Rgba shadow = platform::render::colours::SHADOW;
    pair.directPainter.SoftEllipse({100.0f, 100.0f}, 30.0f, 9.0f, shadow, 0.4f);
    ASSERT_TRUE(pair.sprites.DrawShadow(pair.cachedPainter, {100.0f, 100.0f}, 30.0f, 9.0f, shadow, 0.4f));
    pair.Finish();
    EXPECT_LT(DifferingShare(pair.direct, pair.cached), 0.002f);
    // Two frames without a shadow would also match, so this makes sure that one was really drawn.
    EXPECT_NE(pair.cached.PixelAt(100, 100), GRASS);
}

TEST_F(FigureSpritesTest, UnusedSpritesAreDroppedAfterAWhile) {
    Pair pair;
    const auto& palette = platform::render::PaletteByName("player");
    pair.sprites.Draw(pair.cachedPainter, ANCHOR, SCALE, 1.0f, "swordsman", FigurePose{}, palette, false,
                      0.0f);
    pair.sprites.DrawShadow(pair.cachedPainter, ANCHOR, 20.0f, 6.0f, platform::render::colours::SHADOW, 0.4f);
    // Size counts the swordsman but not the shadow drawn just before.
    ASSERT_EQ(pair.sprites.Size(), 1u);
    // Nothing is drawn between these calls, so the sprite stays unused for more than twice
    // KEEP_FRAMES, well past the time it is kept.
    for (int frame = 0; frame <= 2 * FigureSprites::KEEP_FRAMES; ++frame) pair.sprites.EndFrame();
    EXPECT_EQ(pair.sprites.Size(), 0u);
}

}  // namespace
