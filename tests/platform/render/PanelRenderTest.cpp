// Panels too large to keep as pictures and see-through ones are filled in whole-pixel bands: they must
// still fill evenly up to their rounded edges and blend once; a gauge slider shows its own colours.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/Painter.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RegisterUi.h"
#include "platform/ui/Selectable.h"

namespace {

using platform::GameObject;
using platform::Vector2;
using platform::render::OffscreenTarget;
using platform::render::Renderer;
using platform::render::Rgba;

bool NearColour(Rgba a, Rgba b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

Rgba Over(Rgba below, Rgba above) {
    const auto mix = [&above](int b, int a) { return (a * above.a + b * (255 - above.a) + 127) / 255; };
    return Rgba{static_cast<Uint8>(mix(below.r, above.r)), static_cast<Uint8>(mix(below.g, above.g)),
                static_cast<Uint8>(mix(below.b, above.b)), 255};
}

class PanelRender : public rendertest::RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        platform::ui::RegisterUiComponents(platform::ComponentRegistry::Global());
        mCanvas = &World().CreateObject("Canvas");
        mCanvas->AddComponent<platform::ui::RectTransform>();
        mCanvas->AddComponent<platform::ui::Canvas>();
        // A plain backdrop over the whole frame, so a see-through panel has a known colour below it.
        platform::ui::Image& backdrop =
            Element({1080.0f, 1920.0f}, "Backdrop").AddComponent<platform::ui::Image>();
        backdrop.mColor = platform::Color::FromHex(BACKDROP);
    }
    GameObject& Element(Vector2 size, const char* name) {
        GameObject& o = World().CreateObject(name, mCanvas);
        o.AddComponent<platform::ui::RectTransform>().mSizeDelta = size;
        return o;
    }
    void Draw() { mRenderer.Render(World()); }

    static constexpr unsigned BACKDROP = 0x204060;
    GameObject* mCanvas = nullptr;
    OffscreenTarget mTarget{WIDTH, HEIGHT};
    Renderer mRenderer{mTarget.Renderer()};
};

struct PanelCase {
    const char* name;
    float alpha;    ///< of the panel's colour
    float outline;  ///< canvas units
};

class PanelFill : public PanelRender, public testing::WithParamInterface<PanelCase> {};

TEST_P(PanelFill, ALargePanelFillsEvenlyToItsRoundedEdgesAndBlendsOnce) {
    // 1000 × 1200 canvas units is 250 × 300 pixels here, the rounded corners 25 pixels.
    platform::ui::Image& panel = Element({1000.0f, 1200.0f}, "Panel").AddComponent<platform::ui::Image>();
    panel.mColor = platform::Color::FromHex(0xE0A030);
    panel.mColor.a = GetParam().alpha;
    panel.mShape = platform::ui::ImageShape::Rounded;
    panel.mCornerRadius = 100.0f;
    panel.mOutlineWidth = GetParam().outline;
    panel.mOutlineColor = platform::Color::FromHex(0x101010);
    Draw();

    const Rgba backdrop = Rgba::Hex(BACKDROP);
    // The outline is a ring grown out of the same shape and lies under the whole panel, as drawn directly.
    const Rgba below = GetParam().outline > 0.0f ? Over(backdrop, Rgba::Hex(0x101010)) : backdrop;
    const Rgba fill = Over(below, Rgba::Hex(0xE0A030, static_cast<Uint8>(GetParam().alpha * 255.0f + 0.5f)));
    const int left = WIDTH / 2 - 125;
    const int top = HEIGHT / 2 - 150;
    const int inset = static_cast<int>(GetParam().outline / 4.0f) + 1;
    // Across the bands' joins and into the corners' fans: one colour everywhere inside.
    for (const auto& [x, y] :
         {std::pair{WIDTH / 2, HEIGHT / 2}, std::pair{left + 25, top + 24}, std::pair{left + 24, top + 25},
          std::pair{left + 25, top + 25}, std::pair{left + 12, top + 12}, std::pair{left + inset, HEIGHT / 2},
          std::pair{WIDTH / 2, top + inset}, std::pair{left + 249 - inset, top + 270}}) {
        EXPECT_TRUE(NearColour(mTarget.PixelAt(x, y), fill)) << x << "," << y;
    }
    // The very corner lies outside the rounding, the pixel beyond the edge outside the panel.
    EXPECT_TRUE(NearColour(mTarget.PixelAt(left + 1, top + 1), backdrop));
    EXPECT_TRUE(NearColour(mTarget.PixelAt(WIDTH / 2, top - 3 - inset), backdrop));
    if (GetParam().outline > 0.0f) {
        const Rgba rim = mTarget.PixelAt(left - 1, HEIGHT / 2);
        EXPECT_FALSE(NearColour(rim, backdrop)) << "the outline rings the panel";
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, PanelFill,
                         testing::Values(PanelCase{"Opaque", 1.0f, 0.0f}, PanelCase{"SeeThrough", 0.6f, 0.0f},
                                         PanelCase{"OutlinedOpaque", 1.0f, 8.0f},
                                         PanelCase{"OutlinedSeeThrough", 0.8f, 8.0f}),
                         [](const testing::TestParamInfo<PanelCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(PanelRender, AUnitsHitPointBarShowsItsSidesColourAtFullStrength) {
    for (const auto& [path, colour] : {std::pair{"Templates/Units/UI/HumanHpBar", 0x2F6FD6u},
                                       std::pair{"Templates/Units/UI/EnemyHpBar", 0xD64A2Fu}}) {
        SCOPED_TRACE(path);
        GameObject* bar = platform::Resources::Instantiate(path, mCanvas);
        ASSERT_NE(bar, nullptr);
        // Drawn large, so that its fill covers many pixels; the player cannot drag it.
        auto* rect = bar->GetComponent<platform::ui::RectTransform>();
        rect->mSizeDelta = {720.0f, 200.0f};
        rect->mAnchoredPosition = {540.0f, 960.0f};  // the bar is placed from the canvas's bottom-left
        ASSERT_FALSE(bar->GetComponent<platform::ui::Slider>()->IsInteractable());
        Draw();
        EXPECT_TRUE(NearColour(mTarget.PixelAt(WIDTH / 2, HEIGHT / 2), Rgba::Hex(colour)));
        World().Destroy(*bar);
        World().Step();
    }
}

TEST(RoundedRect, ADegenerateBoxDrawsNothingAndARadiusPastHalfTheSideIsClamped) {
    platform::render::StartOffscreenMedia();
    OffscreenTarget target(64, 64);
    platform::render::Painter painter(target.Renderer());
    painter.Clear(Rgba::Hex(0x000000));
    painter.RoundedRect({10.0f, 10.0f, 0.0f, 20.0f}, 4.0f, Rgba::Hex(0xFFFFFF));
    painter.RoundedRect({10.0f, 10.0f, 20.0f, 20.0f}, 50.0f, Rgba::Hex(0xFF0000));
    painter.Flush();
    EXPECT_TRUE(NearColour(target.PixelAt(20, 20), Rgba::Hex(0xFF0000)))
        << "the middle of what became a disc";
    EXPECT_TRUE(NearColour(target.PixelAt(11, 11), Rgba::Hex(0x000000))) << "outside the disc";
    EXPECT_TRUE(NearColour(target.PixelAt(20, 11), Rgba::Hex(0xFF0000))) << "the top of the disc";
}

}  // namespace
