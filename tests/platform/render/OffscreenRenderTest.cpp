// Frames drawn with no window: a small battlefield and a few UI elements, checked pixel by pixel.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "platform/anim/Animator.h"
#include "platform/fx/Figure.h"
#include "platform/render/Fonts.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextCache.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;
using platform::render::OffscreenTarget;
using platform::render::Renderer;
using platform::render::Rgba;

// Builds small scenes in a headless world, renders each into an offscreen target and compares
// chosen pixels with expected colours. AddFigure fills the field, while MakeCanvas and MakeElement
// build a UI tree whose elements hang below a canvas root. A scene must be complete before Render
// is called, and pixels are read only after it. Since the frame is much smaller than the canvas,
// the UI tests turn canvas units into pixels by dividing by four. The last test renders no scene
// and compares text widths instead.
GameObject& AddFigure(platform::World& world, const std::string& kind, const std::string& palette, Vector3 at,
                      const char* tag) {
    GameObject& o = world.CreateObject(kind);
    o.SetTag(tag);
    o.GetTransform().SetPosition(at);
    auto& figure = o.AddComponent<platform::Figure>();
    figure.mKind = kind;
    figure.mPalette = palette;
    auto& animator = o.AddComponent<platform::Animator>();
    animator.SetController("Animators/Example");
    animator.Play("Run");
    return o;
}

/// The colours seen in a square of the frame.
std::set<std::tuple<int, int, int>> ColoursAround(const OffscreenTarget& target, int cx, int cy, int half) {
    std::set<std::tuple<int, int, int>> seen;
    // The upper bounds are left out, so a half of 20 covers 40 × 40 = 1600 pixels. The caller must
    // keep the square inside the frame.
    for (int y = cy - half; y < cy + half; ++y) {
        for (int x = cx - half; x < cx + half; ++x) {
            const Rgba c = target.PixelAt(x, y);
            seen.insert({c.r, c.g, c.b});
        }
    }
    return seen;
}

// Each channel may differ by the tolerance itself, and alpha is ignored. With the default of 6, a
// red of 208 matches anything from 202 to 214.
bool Near(Rgba a, Rgba b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

class OffscreenRender : public rendertest::RenderTest {
  protected:
    /// A full-screen overlay canvas; elements go below it.
    GameObject& MakeCanvas() {
        GameObject& root = World().CreateObject("Canvas");
        root.AddComponent<platform::ui::RectTransform>();
        root.AddComponent<platform::ui::Canvas>();
        return root;
    }
    /// An element of `size` canvas units centred on its parent.
    GameObject& MakeElement(GameObject& parent, Vector2 size, const char* name) {
        // Passing the parent here puts the element in the tree below it, which is what makes a
        // mask on the parent apply to it.
        GameObject& o = World().CreateObject(name, &parent);
        auto& rect = o.AddComponent<platform::ui::RectTransform>();
        rect.mSizeDelta = size;
        return o;
    }
};

TEST_F(OffscreenRender, SmallBattlefieldMakesAPictureOfTheAskedSize) {
    // A few units of both sides meet up the field; the camera follows the front line between them.
    AddFigure(World(), "spearman", "player", {-1.5f, 0.0f, 20.0f}, BLUE);
    AddFigure(World(), "archer", "player", {0.0f, 0.0f, 18.0f}, BLUE);
    AddFigure(World(), "swordsman", "player", {1.5f, 0.0f, 20.0f}, BLUE);
    AddFigure(World(), "orc_grunt", "orc", {-1.0f, 0.0f, 23.0f}, RED);
    AddFigure(World(), "orc_berserker", "orc", {1.0f, 0.0f, 23.0f}, RED);
    AddFigure(World(), "portal", "orc", {0.0f, 0.0f, 30.0f}, RED);
    World().StepSeconds(0.5f);

    OffscreenTarget target(WIDTH, HEIGHT);
    ASSERT_TRUE(target.Ok()) << target.Error();
    Renderer renderer(target.Renderer());
    renderer.Render(World());
    // The portal counts as a drawn figure along with the five units.
    EXPECT_EQ(renderer.Field().DrawnCount(), 6);

    iotest::TempFolder folder;
    const std::filesystem::path file = folder / "field.png";
    std::string error;
    ASSERT_TRUE(target.SavePng(file, &error)) << error;
    // The file is read back through the image library, so the check covers what was written to
    // disk and not just the target's own size.
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, WIDTH);
    EXPECT_EQ(loaded->h, HEIGHT);
    // The size checks above are EXPECTs, so a mismatch still reaches this line and the surface is
    // released.
    SDL_FreeSurface(loaded);
    // A flat fill would give a single colour, so more than five around the centre shows that there
    // is detail there.
    EXPECT_GT(ColoursAround(target, WIDTH / 2, HEIGHT / 2, 20).size(), 5u);
}

TEST_F(OffscreenRender, EmptyFieldIsGrassDarkerNearThanFar) {
    OffscreenTarget target(WIDTH, HEIGHT);
    Renderer renderer(target.Renderer());
    renderer.Render(World());
    // Rows count downwards, so the row near the bottom of the frame is the ground closest to the
    // viewer and row 4 is the far end.
    const Rgba near = target.PixelAt(WIDTH / 2 + 60, HEIGHT - 4);
    const Rgba far = target.PixelAt(WIDTH / 2 + 60, 4);
    EXPECT_LT(near.g, far.g);
    EXPECT_GT(near.g, near.r);
    EXPECT_GT(far.g, far.b);
}

TEST_F(OffscreenRender, CanvasShapesFillsAndMasksDrawOverTheField) {
    const Rgba red = Rgba::Hex(0xD02020);
    GameObject& canvas = MakeCanvas();
    // A red panel in the middle, and a quarter dial filled clockwise from the top.
    GameObject& panel = MakeElement(canvas, {400.0f, 200.0f}, "Panel");
    auto& panelImage = panel.AddComponent<platform::ui::Image>();
    panelImage.mColor = platform::Color::FromHex(0xD02020);
    panelImage.mShape = platform::ui::ImageShape::Rounded;
    GameObject& dial = MakeElement(canvas, {300.0f, 300.0f}, "Dial");
    // Anchored positions count upwards while pixels count downwards: +500 units puts the dial's
    // centre 125 pixels above the middle of the frame.
    dial.GetComponent<platform::ui::RectTransform>()->mAnchoredPosition = {0.0f, 500.0f};
    auto& dialImage = dial.AddComponent<platform::ui::Image>();
    dialImage.mColor = platform::Color::FromHex(0x2020D0);
    dialImage.mShape = platform::ui::ImageShape::Circle;
    dialImage.mType = platform::ui::ImageType::Filled;
    dialImage.mFillMethod = platform::ui::FillMethod::Radial360;
    dialImage.mFillOrigin = 2;
    dialImage.SetFillAmount(0.25f);
    // A mask that shows only the top of a tall green bar.
    GameObject& window = MakeElement(canvas, {200.0f, 100.0f}, "Window");
    window.GetComponent<platform::ui::RectTransform>()->mAnchoredPosition = {0.0f, -500.0f};
    // The mask's own image is not shown, but it still gives the area that its children are clipped
    // to.
    window.AddComponent<platform::ui::Mask>().mShowMaskGraphic = false;
    window.AddComponent<platform::ui::Image>();
    // The bar is a child of the window and six times as tall: 150 pixels against 25, so most of it
    // must be cut away.
    GameObject& bar = MakeElement(window, {200.0f, 600.0f}, "Bar");
    bar.AddComponent<platform::ui::Image>().mColor = platform::Color::FromHex(0x20D020);

    OffscreenTarget target(WIDTH, HEIGHT);
    Renderer renderer(target.Renderer());
    renderer.Render(World());

    // 270 × 480 shows the 1080-wide canvas at a quarter: canvas units / 4 from the centre, y down.
    const int cx = WIDTH / 2;
    const int cy = HEIGHT / 2;
    EXPECT_TRUE(Near(target.PixelAt(cx, cy), red));
    // The panel is 400 / 4 = 100 pixels wide and ends 50 from the centre, so 70 lies clearly
    // outside it.
    EXPECT_FALSE(Near(target.PixelAt(cx + 70, cy), red));
    const Rgba blue = Rgba::Hex(0x2020D0);
    // The dial's radius is 37.5 pixels, and a point 18 across and 18 up is about 25 from its
    // centre, so both samples lie within the full circle and only the fill tells them apart.
    EXPECT_TRUE(Near(target.PixelAt(cx + 18, cy - 125 - 18), blue)) << "the top-right quarter is filled";
    EXPECT_FALSE(Near(target.PixelAt(cx - 18, cy - 125 - 18), blue)) << "the top-left quarter is not";
    const Rgba green = Rgba::Hex(0x20D020);
    EXPECT_TRUE(Near(target.PixelAt(cx, cy + 125), green));
    // The window reaches 12.5 pixels below its centre and the bar 75, so a point 20 below is
    // inside the bar but outside the mask.
    EXPECT_FALSE(Near(target.PixelAt(cx, cy + 125 + 20), green)) << "the bar is clipped below the mask";
}

TEST_F(OffscreenRender, TextIsDrawnInItsColourInsideItsBox) {
    GameObject& canvas = MakeCanvas();
    GameObject& label = MakeElement(canvas, {800.0f, 120.0f}, "Label");
    auto& text = label.AddComponent<platform::ui::Text>();
    text.mText = "IRONVALE";
    text.mFontSize = 96;
    text.mBold = true;
    text.mColor = platform::Color::FromHex(0xFFFFFF);
    text.mAlignment = platform::ui::TextAnchor::MiddleCenter;

    OffscreenTarget target(WIDTH, HEIGHT);
    Renderer renderer(target.Renderer());
    renderer.Render(World());
    int white = 0;
    // The loops cover the label's box: 800 × 120 canvas units are 200 × 30 pixels around the
    // centre of the frame.
    for (int y = HEIGHT / 2 - 15; y < HEIGHT / 2 + 15; ++y) {
        for (int x = WIDTH / 2 - 100; x < WIDTH / 2 + 100; ++x)
            white += Near(target.PixelAt(x, y), Rgba::Hex(0xFFFFFF), 10);
    }
    EXPECT_GT(white, 100);
    // This point is 40 pixels below the centre, well past the box's lower edge at 15.
    EXPECT_FALSE(Near(target.PixelAt(WIDTH / 2, HEIGHT / 2 + 40), Rgba::Hex(0xFFFFFF), 10));
}

TEST_F(OffscreenRender, LayoutMeasuresTextWithTheFontItIsDrawnIn) {
    // Boxes sized from the measurer must hold the drawn text, or labels would overflow their panels.
    OffscreenTarget target(WIDTH, HEIGHT);
    Renderer renderer(target.Renderer());
    platform::render::TextCache cache(target.Renderer());
    const platform::ui::TextMeasurer& measurer = platform::ui::TextMeasurer::Current();
    // The samples vary size, weight and content, with an apostrophe, bold capitals and digits with
    // a comma among them.
    for (const auto& [text, size, bold] :
         {std::tuple{"You don't have enough coin.", 40, false}, std::tuple{"Victory!", 72, true},
          std::tuple{"12,450", 30, true}}) {
        const float measured = measurer.Width(text, static_cast<float>(size), bold);
        const int drawn = cache.Get(text, size, bold).width;
        // The drawn width is a whole number of pixels and the measured one is not, so a difference
        // of up to one pixel is allowed.
        EXPECT_NEAR(measured, static_cast<float>(drawn), 1.0f) << text;
    }
}

}  // namespace
