// Damage numbers on the screen: blows on one target add up, a crowd of blows is merged, numbers and
// bursts go after their time, and a hit draws something visible at normal size.
#include <gtest/gtest.h>

#include <numeric>

#include "platform/fx/ImpactFeed.h"
#include "platform/render/FieldCamera.h"
#include "platform/render/ImpactRenderer.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/Renderer.h"

namespace {

using platform::Impact;
using platform::Vector3;
using platform::render::ImpactRenderer;

// Pushes hits into the world's impact feed, draws frames and reads back either the list of live
// numbers or the pixels. Hit only queues a blow; the tests call Frame before looking at Numbers,
// because drawing is what turns queued blows into numbers. Time moves only when a test steps the
// headless world, so merging and expiry are checked at chosen moments.
class ImpactRendererTest : public rendertest::RenderTest {
  protected:
    void Hit(unsigned long long target, int amount, Vector3 at = {0.0f, 1.4f, 20.0f}) {
        World().System<platform::ImpactFeed>().Push({.kind = Impact::Kind::Hit,
                                                     .position = at,
                                                     .amount = amount,
                                                     .palette = "orc",
                                                     .target = target});
    }
    void Frame() {
        const platform::Vector2 screen{WIDTH, HEIGHT};
        const platform::render::View view(World().System<platform::render::FieldCamera>().Rig(screen),
                                          screen);
        mImpacts.Draw(mRenderer.GetPainter(), World(), view);
    }
    int Total() const {
        int total = 0;
        for (const auto& n : mImpacts.Numbers()) total += n.amount;
        return total;
    }

    // The target is declared first because the two members below are built from its renderer, and
    // it is destroyed after them.
    platform::render::OffscreenTarget mTarget{WIDTH, HEIGHT};
    platform::render::Renderer mRenderer{mTarget.Renderer()};
    ImpactRenderer mImpacts{mTarget.Renderer()};
};

TEST_F(ImpactRendererTest, BlowsOnOneTargetAddUpAndTheNumberGoesAfterItsTime) {
    Hit(7, 30);
    Hit(7, 12);
    // Target 8 is hit at the same default position as target 7, yet must keep a number of its own.
    Hit(8, 5);
    Frame();
    ASSERT_EQ(mImpacts.Numbers().size(), 2u);
    // The two blows on target 7 give 30 + 12 = 42, and its number comes first because it was
    // struck first.
    EXPECT_EQ(mImpacts.Numbers()[0].amount, 42);
    EXPECT_EQ(mImpacts.Numbers()[1].amount, 5);
    mHeadless.StepSeconds(ImpactRenderer::MERGE_SECONDS + 0.05f);
    Hit(7, 3);
    Frame();
    // The two earlier numbers are still showing here, so the new one makes three.
    EXPECT_EQ(mImpacts.Numbers().size(), 3u) << "a later blow starts a number of its own";
    // The wait is counted from the newest number, so the older two have run out by then as well.
    mHeadless.StepSeconds(ImpactRenderer::NUMBER_SECONDS + 0.05f);
    Frame();
    EXPECT_TRUE(mImpacts.Numbers().empty());
}

TEST_F(ImpactRendererTest, ACrowdOfBlowsIsMergedAndNoDamageIsLost) {
    // Sixty units struck at once, in a clump two units across.
    for (int i = 0; i < 60; ++i) {
        // Every blow has its own target, so only crowding can merge them. Blow 59 lands at x = 3 ×
        // 0.25 = 0.75 and z = 20 + 7 × 0.25 = 21.75.
        Hit(100 + static_cast<unsigned long long>(i), 10,
            {static_cast<float>(i % 8) * 0.25f, 1.4f, 20.0f + static_cast<float>(i / 8) * 0.25f});
    }
    Frame();
    EXPECT_LE(mImpacts.Numbers().size(), ImpactRenderer::MAX_NUMBERS);
    EXPECT_EQ(Total(), 600) << "merged numbers carry the sum";
}

TEST_F(ImpactRendererTest, AHitIsDrawnAndTheColoursReadOnGrass) {
    mRenderer.GetPainter().Clear({0, 0, 0, 255});
    Hit(1, 250, {0.0f, 1.0f, 20.0f});
    Frame();
    int lit = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) lit += mTarget.PixelAt(x, y).r > 40 ? 1 : 0;
    EXPECT_GT(lit, 30) << "a number, a flash and sparks";
    // The numbers differ from the grass they are drawn over, side by side.
    for (const char* palette : {"player", "orc", "dead", "jungle"}) {
        const platform::render::Rgba c = platform::render::NumberColour(palette);
        // A colour fails only if green leads both red and blue by more than 40: (100, 150, 100)
        // fails, while (120, 150, 60) passes because it leads red by just 30.
        EXPECT_FALSE(c.g > c.r + 40 && c.g > c.b + 40) << palette << " is not a grass green";
    }
}

}  // namespace
