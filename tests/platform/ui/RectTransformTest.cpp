// Canvas scaling and rect math: anchors, pivots, stretching, nesting, scale and turn, screen rectangles,
// and placing elements over world points.
#include <gtest/gtest.h>

#include <string>

#include <memory>
#include <optional>

#include "UiFixture.h"
#include "platform/physics/Camera.h"

namespace uitest {
namespace {

using platform::Vector3;
using ui::UiRect;

void ExpectRect(const UiRect& actual, const UiRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

using RectTransformTest = UiFixture;

TEST_F(RectTransformTest, TheReferenceCanvasScalesToTheWindow) {
    struct Case {
        Vector2 window;
        float match;
        float scale;
        Vector2 canvas;
    } cases[] = {
        {{540, 960}, 0.0f, 0.5f, {1080, 1920}},    // the default portrait window shows the whole layout
        {{1080, 1920}, 1.0f, 1.0f, {1080, 1920}},  // a phone at the reference resolution
        {{1920, 1080}, 0.0f, 1920.0f / 1080.0f, {1080, 607.5f}},  // landscape keeps the 1080 width
        {{1920, 1080}, 1.0f, 0.5625f, {3413.333f, 1920}},         // or the 1920 height
        {{1920, 1080}, 0.5f, 1.0f, {1920, 1080}},  // halfway on the log scale: the two cancel out
    };
    GameObject& object = MakeCanvas();
    auto* canvas = object.GetComponent<ui::Canvas>();
    for (const Case& c : cases) {
        canvas->mMatchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(c.window), c.scale, 1e-4f) << c.window.x << "x" << c.window.y;
        EXPECT_NEAR(canvas->Size(c.window).x, c.canvas.x, 1e-2f);
        EXPECT_NEAR(canvas->Size(c.window).y, c.canvas.y, 1e-2f);
    }
}

TEST_F(RectTransformTest, AWideWindowShowsAShapeKeepingCanvasAsACentredColumnOfTheFullHeight) {
    struct Case {
        Vector2 window;
        UiRect area;  ///< window pixels the canvas covers
    } cases[] = {
        {{540, 960}, {0, 0, 540, 960}},        // the portrait window: all of it
        {{540, 1200}, {0, 0, 540, 1200}},      // taller than the reference: all of it, as before
        {{1280, 720}, {437.5f, 0, 405, 720}},  // landscape: a column of the height, centred
        {{900, 700}, {253.125f, 0, 393.75f, 700}},
    };
    GameObject& object = MakeCanvas();
    auto* canvas = object.GetComponent<ui::Canvas>();
    canvas->mKeepAspect = true;
    GameObject& bar = MakeElement(object, "TopBar", {0, 0}, {0, 140});
    auto& topBar = *bar.GetComponent<ui::RectTransform>();
    topBar.mAnchorMin = {0, 1};
    topBar.mAnchorMax = {1, 1};
    topBar.mPivot = {0.5f, 1};
    for (const Case& c : cases) {
        const std::string where = std::to_string(c.window.x) + "x" + std::to_string(c.window.y);
        ExpectRect(canvas->ContentArea(c.window), c.area);
        EXPECT_NEAR(canvas->Size(c.window).x, 1080.0f, 1e-2f) << where << ": the layout's own width";
        const float s = c.area.width / 1080.0f;
        ExpectRect(topBar.ScreenRect(c.window), {c.area.x, 0, c.area.width, 140 * s});
        // A tap goes back to the same canvas point it was drawn at.
        const Vector2 point{c.area.x + c.area.width * 0.25f, c.window.y * 0.5f};
        const Vector2 back = *canvas->CanvasToScreen(canvas->ScreenToCanvas(point, c.window), c.window);
        EXPECT_NEAR(back.x, point.x, 1e-3f) << where;
        EXPECT_NEAR(back.y, point.y, 1e-3f) << where;
    }
    canvas->mKeepAspect = false;
    ExpectRect(canvas->ContentArea({1280, 720}), {0, 0, 1280, 720});
}

TEST_F(RectTransformTest, AnchorsPivotsAndStretchPlaceRectsOnThePortraitAndLandscapeCanvas) {
    GameObject& canvas = MakeCanvas();
    auto& centred = *MakeElement(canvas, "Centred", {100, 200}, {200, 100}).GetComponent<ui::RectTransform>();

    auto& topBar = world.CreateObject("TopBar", &canvas).AddComponent<ui::RectTransform>();
    topBar.mAnchorMin = {0, 1};
    topBar.mAnchorMax = {1, 1};
    topBar.mPivot = {0.5f, 1};
    topBar.mSizeDelta = {0, 140};

    auto& safe = world.CreateObject("Safe", &canvas).AddComponent<ui::RectTransform>();
    safe.Stretch();
    safe.mSizeDelta = {-80, -80};  // the 40-unit safe margin on every side

    auto& corner = world.CreateObject("Pause", &safe.GetGameObject()).AddComponent<ui::RectTransform>();
    corner.SetAnchorPoint({0, 1}, {120, 120});
    corner.mPivot = {0, 1};
    corner.mAnchoredPosition = {10, -10};

    // Portrait 540 × 960: the canvas is 1080 × 1920 at half scale.
    ExpectRect(centred.Rect(), {540, 1110, 200, 100});
    ExpectRect(centred.ScreenRect({540, 960}), {270, 355, 100, 50});
    ExpectRect(topBar.Rect(), {0, 1780, 1080, 140});
    ExpectRect(topBar.ScreenRect({540, 960}), {0, 0, 540, 70});
    ExpectRect(safe.Rect(), {40, 40, 1000, 1840});
    ExpectRect(corner.Rect(), {10, 1710, 120, 120});
    ExpectRect(corner.ScreenRect({540, 960}), {25, 25, 60, 60});

    // Landscape 1920 × 1080 matching the width: 1080 × 607.5 canvas units at 16/9 pixels each.
    platform::Screen::SetSize(1920, 1080);
    const float s = 1920.0f / 1080.0f;
    ExpectRect(centred.Rect(), {540, 453.75f, 200, 100});
    ExpectRect(centred.ScreenRect({1920, 1080}), {540 * s, 1080 - 553.75f * s, 200 * s, 100 * s});
    ExpectRect(topBar.Rect(), {0, 467.5f, 1080, 140});
    ExpectRect(topBar.ScreenRect({1920, 1080}), {0, 0, 1920, 140 * s});
    ExpectRect(safe.Rect(), {40, 40, 1000, 527.5f});
}

TEST_F(RectTransformTest, ScaleAndTurnApplyAboutThePivotAndSetRectRoundTrips) {
    GameObject& canvas = MakeCanvas();
    GameObject& badge = MakeElement(canvas, "Badge", {0, 0}, {200, 100});
    auto& rect = *badge.GetComponent<ui::RectTransform>();

    badge.GetTransform().SetLocalScale({2, 2, 1});
    ExpectRect(rect.ScreenRect({540, 960}), {170, 430, 200, 100});

    badge.GetTransform().SetLocalScale({1, 1, 1});
    badge.GetTransform().SetLocalEulerAngles({0, 0, 90});
    ExpectRect(rect.ScreenRect({540, 960}), {245, 430, 50, 100});
    EXPECT_NEAR(rect.ScreenPivot({540, 960})->x, 270.0f, 1e-3f);

    // Layouts write rects back through the element's own anchors; reading gives the same rect.
    rect.mAnchorMin = {0.25f, 0.1f};
    rect.mAnchorMax = {0.75f, 0.3f};
    rect.mPivot = {0.2f, 0.9f};
    rect.SetRectInParent({100, 200, 300, 400}, {1080, 1920});
    ExpectRect(rect.Rect({1080, 1920}), {100, 200, 300, 400});
}

class FlatProjector : public ui::WorldProjector {
  public:
    /// Looks straight down −z: one world unit is 100 pixels, the origin at the window's centre.
    std::optional<Vector2> WorldToScreen(Vector3 p) const override {
        if (p.z > 50.0f) return std::nullopt;  // behind the camera
        return Vector2{270.0f + p.x * 100.0f, 480.0f - p.y * 100.0f};
    }
};

TEST_F(RectTransformTest, HitPointBarsFollowWorldPointsThroughTheProjector) {
    GameObject& canvas = MakeCanvas();
    GameObject& bars = world.CreateObject("CharHPBar", &canvas);
    bars.AddComponent<ui::RectTransform>().Stretch();
    auto& bar = *MakeElement(bars, "Bar", {0, 0}, {120, 16}).GetComponent<ui::RectTransform>();

    EXPECT_FALSE(ui::PlaceAtWorldPoint(bar, {1, 1, 0}, {540, 960})) << "no camera yet";

    // The main camera, 10 units behind the origin and looking at it, sees it at the window's centre.
    GameObject& camera = world.CreateObject("Main Camera");
    camera.GetTransform().SetPosition({0, 0, -10});
    camera.AddComponent<platform::Camera>();
    ASSERT_TRUE(ui::PlaceAtWorldPoint(bar, {0, 0, 0}, {540, 960}));
    EXPECT_NEAR(bar.ScreenPivot({540, 960})->x, 270.0f, 1e-3f);
    EXPECT_NEAR(bar.ScreenPivot({540, 960})->y, 480.0f, 1e-3f);
    EXPECT_FALSE(ui::PlaceAtWorldPoint(bar, {0, 0, -20}, {540, 960})) << "behind the camera";

    world.System<ui::UiSystem>().SetWorldProjector(std::make_shared<FlatProjector>());

    ASSERT_TRUE(ui::PlaceAtWorldPoint(bar, {1, 1, 0}, {540, 960}, {0, 20}));
    const Vector2 pivot = *bar.ScreenPivot({540, 960});
    EXPECT_NEAR(pivot.x, 370.0f, 1e-3f);
    EXPECT_NEAR(pivot.y, 380.0f - 10.0f, 1e-3f) << "20 canvas units above is 10 pixels up";

    const Vector2 before = bar.mAnchoredPosition;
    EXPECT_FALSE(ui::PlaceAtWorldPoint(bar, {0, 0, 100}, {540, 960}));
    EXPECT_EQ(bar.mAnchoredPosition, before) << "a point behind the camera leaves the bar alone";
}

TEST_F(RectTransformTest, AWorldCanvasIsProjectedAndItsButtonsTakeTaps) {
    world.System<ui::UiSystem>().SetWorldProjector(std::make_shared<FlatProjector>());
    GameObject& portal = world.CreateObject("Portal");
    portal.GetTransform().SetLocalPosition({-1, 0, 0});
    GameObject& panel = world.CreateObject("TroopMenu", &portal);
    panel.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    panel.AddComponent<ui::RectTransform>().mSizeDelta = {200, 100};
    panel.AddComponent<ui::Canvas>().mRenderMode = ui::RenderMode::WorldSpace;
    int clicks = 0;
    GameObject& entry = world.CreateObject("Entry", &panel);
    entry.AddComponent<ui::RectTransform>().Stretch();
    entry.AddComponent<ui::Image>();
    entry.AddComponent<ui::Button>().AddListener([&clicks] { ++clicks; });

    // Two by one world units centred on (−1, 0): 200 × 100 pixels around (170, 480).
    ExpectRect(entry.GetComponent<ui::RectTransform>()->ScreenRect({540, 960}), {70, 430, 200, 100});
    EXPECT_EQ(router.Tap({100, 460}), &entry);
    EXPECT_EQ(router.Tap({300, 460}), nullptr);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace uitest
