// Scroll views: drags move the content and stay clamped, the glide slows to a stop inside the limits,
// a drag that starts on a list button scrolls instead of clicking, and masked-away entries take no taps.
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "platform/ui/ScrollRect.h"

namespace uitest {
namespace {

class ScrollRectTest : public UiFixture {
  protected:
    /// A 400 × 400 viewport at the canvas centre over a 400 × 1000 list anchored at its top.
    void SetUp() override {
        UiFixture::SetUp();
        GameObject& canvas = MakeCanvas();
        GameObject& view = MakeImage(canvas, "ScrollView", {0, 0}, {400, 400});
        view.AddComponent<ui::Mask>();
        GameObject& list = world.CreateObject("Content", &view);
        content = &list.AddComponent<ui::RectTransform>();
        content->SetAnchorPoint({0.5f, 1.0f}, {400, 1000});
        content->mPivot = {0.5f, 1.0f};
        scroll = &view.AddComponent<ui::ScrollRect>();
        scroll->mContent.Reset(content);
        // The first entry at the top, the last one 900 units further down, out of view.
        MakeButton(list, "First", {0, 450}, {300, 80}, &firstClicks);
        MakeButton(list, "Last", {0, -450}, {300, 80}, &lastClicks);
    }
    void Drag(Vector2 from, Vector2 to) {
        router.PointerDown(from);
        router.PointerMove(to);
        router.PointerUp(to);
        world.Step();
    }

    ui::RectTransform* content = nullptr;
    ui::ScrollRect* scroll = nullptr;
    int firstClicks = 0;
    int lastClicks = 0;
};

TEST_F(ScrollRectTest, DragsMoveTheContentWithinItsLimits) {
    scroll->mInertia = false;
    std::vector<Vector2> reported;
    scroll->onValueChanged.Subscribe([&](Vector2 v) { reported.push_back(v); });

    Drag(Px({0, 0}), Px({0, 0}) - Vector2{0, 100});  // 100 pixels up: 200 canvas units
    EXPECT_FLOAT_EQ(content->mAnchoredPosition.y, 200.0f);
    EXPECT_NEAR(scroll->NormalizedPosition().y, 1.0f - 200.0f / 600.0f, 1e-5f);

    Drag(Px({0, 0}), Px({0, 0}) - Vector2{0, 400});
    EXPECT_FLOAT_EQ(content->mAnchoredPosition.y, 600.0f) << "the list's end stops at the bottom edge";
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition().y, 0.0f);

    Drag(Px({0, 0}), Px({0, 0}) + Vector2{300, 900});
    EXPECT_FLOAT_EQ(content->mAnchoredPosition.y, 0.0f) << "and its start at the top edge";
    EXPECT_FLOAT_EQ(content->mAnchoredPosition.x, 0.0f) << "a vertical list never moves sideways";
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), Vector2(0, 1));

    scroll->SetNormalizedPosition({0, 0.5f});
    EXPECT_FLOAT_EQ(content->mAnchoredPosition.y, 300.0f);
}

TEST_F(ScrollRectTest, AFlickGlidesAndSlowsToAStopInsideTheLimits) {
    router.PointerDown(Px({0, 100}));
    for (int i = 1; i <= 5; ++i) {
        router.PointerMove(Px({0, 100}) - Vector2{0, 8.0f * static_cast<float>(i)});
        world.Step();
    }
    EXPECT_FLOAT_EQ(content->mAnchoredPosition.y, 64.0f)
        << "the first 8 pixels lie within the drag threshold";
    router.PointerUp(Px({0, 100}) - Vector2{0, 40});
    world.Step();
    const float released = content->mAnchoredPosition.y;
    EXPECT_GT(scroll->Velocity().y, 0.0f);

    world.StepSeconds(5.0f);
    EXPECT_GT(content->mAnchoredPosition.y, released) << "it kept gliding after the release";
    EXPECT_LE(content->mAnchoredPosition.y, 600.0f);
    EXPECT_EQ(scroll->Velocity(), Vector2(0, 0));
}

TEST_F(ScrollRectTest, ADragFromAListButtonScrollsInsteadOfClicking) {
    const Vector2 onFirst = Px({0, 150});
    router.Tap(onFirst);
    EXPECT_EQ(firstClicks, 1);

    scroll->mInertia = false;
    Drag(onFirst, onFirst - Vector2{0, 50});
    EXPECT_EQ(firstClicks, 1);
    EXPECT_FLOAT_EQ(content->mAnchoredPosition.y, 100.0f);
}

TEST_F(ScrollRectTest, EntriesOutsideTheViewportTakeNoTaps) {
    // "Last" sits at 150 − 900 canvas units from the centre: below the viewport, hidden by the mask.
    EXPECT_EQ(router.Tap(Px({0, -750})), nullptr);
    EXPECT_EQ(lastClicks, 0);
    scroll->SetNormalizedPosition({0, 0});
    EXPECT_EQ(router.Tap(Px({0, -150})), &content->GetTransform().Find("Last")->GetGameObject());
    EXPECT_EQ(lastClicks, 1);
}

}  // namespace
}  // namespace uitest
