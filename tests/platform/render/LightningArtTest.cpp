// A storm of bolts on the screen: each bolt reaches down from the sky before it lands, lands in a white
// flash at normal size, and the storm leaves nothing behind once it is over.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Document.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/fx/RegisterFx.h"
#include "platform/render/EffectArt.h"
#include "platform/render/FieldCamera.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/Renderer.h"

namespace {

using platform::Vector3;

class LightningArtTest : public rendertest::RenderTest {
  protected:
    static constexpr Vector3 SPOT{0.0f, 0.0f, 20.0f};  ///< where the storm strikes

    void SetUp() override {
        RenderTest::SetUp();
        platform::RegisterFxComponents(platform::ComponentRegistry::Global());
        const nlohmann::json doc = {{"name", "Storm"},
                                    {"position", {SPOT.x, SPOT.y, SPOT.z}},
                                    {"components",
                                     {{{"type", "ParticleEffect"},
                                       {"mKind", "lightning"},
                                       {"mColor", "#9FD8FF"},
                                       {"mDuration", 2.0},
                                       {"mSize", 5.0},
                                       {"mPulses", 4}}}}};
        std::string error;
        platform::GameObject* storm = platform::document::Instantiate(World(), doc, nullptr, &error);
        ASSERT_NE(storm, nullptr) << error;
        mStorm = storm->GetComponent<platform::ParticleEffect>();
    }

    platform::render::View MakeView() {
        const platform::Vector2 screen{WIDTH, HEIGHT};
        return {World().System<platform::render::FieldCamera>().Rig(screen), screen};
    }
    /// Draws the storm alone on black, `seconds` after it was cast.
    void DrawAt(float seconds) {
        mStorm->Play();
        mHeadless.StepSeconds(seconds);
        platform::render::Painter& painter = mRenderer.GetPainter();
        painter.Clear({0, 0, 0, 255});
        platform::render::DrawParticleEffect(painter, MakeView(), *mStorm);
        painter.Flush();
    }
    /// Pixels of a band of rows that are near white (`white`) or lit at all.
    int Count(int fromRow, int toRow, bool white) const {
        int n = 0;
        for (int y = std::max(0, fromRow); y < std::min(HEIGHT, toRow); ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                const platform::render::Rgba p = mTarget.PixelAt(x, y);
                n += white ? (p.r > 230 && p.g > 230 && p.b > 230) : (p.r + p.g + p.b > 60);
            }
        }
        return n;
    }
    int SpotRow() { return static_cast<int>(MakeView().Project(SPOT)->pixel.y); }

    platform::render::OffscreenTarget mTarget{WIDTH, HEIGHT};
    platform::render::Renderer mRenderer{mTarget.Renderer()};
    platform::ParticleEffect* mStorm = nullptr;
};

TEST_F(LightningArtTest, ABoltReachesDownFromTheSkyBeforeItLands) {
    // The first strike lands half a second after the cast; a twentieth before it the bolt is on its way.
    DrawAt(mStorm->PulseSeconds() - 0.05f);
    const int spot = SpotRow();
    EXPECT_GT(Count(0, spot - 40, false), 60) << "the bolt above the spot";
    EXPECT_LT(Count(spot - 12, spot + 12, true), 20) << "no flash before it lands";
}

TEST_F(LightningArtTest, ItLandsInAWhiteFlashBigEnoughToSeeAtNormalSize) {
    DrawAt(mStorm->PulseSeconds() + 0.03f);
    const int spot = SpotRow();
    // The frame is a quarter of a phone's screen: 80 white pixels here are over 300 there.
    EXPECT_GT(Count(spot - 20, spot + 20, true), 80) << "a white flash on the spot";
    EXPECT_GT(Count(0, spot - 40, true), 40) << "the bolt still lit above it";
}

TEST_F(LightningArtTest, OnceTheStormIsOverNothingIsLeft) {
    DrawAt(mStorm->Duration() + 0.6f);
    EXPECT_EQ(Count(0, HEIGHT, false), 0);
}

}  // namespace
