// Sliders: values held to the range and to whole numbers, the change event, the fill and handle, and
// setting the value by pressing along the track.
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"

namespace uitest {
namespace {

using SliderTest = UiFixture;

TEST_F(SliderTest, ValuesAreClampedRoundedAndReportedOnlyWhenTheyChange) {
    struct Case {
        float min;
        float max;
        bool whole;
        float set;
        float expected;
    } cases[] = {
        {0, 1, false, 0.4f, 0.4f},    {0, 1, false, 1.5f, 1.0f},      {0, 1, false, -2.0f, 0.0f},
        {0, 100, true, 42.6f, 43.0f}, {0, 100, true, 250.0f, 100.0f}, {10, 20, false, 0.0f, 10.0f},
    };
    for (const Case& c : cases) {
        auto& slider = world.CreateObject("Slider").AddComponent<ui::Slider>();
        slider.SetMinValue(c.min);
        slider.SetMaxValue(c.max);
        slider.SetWholeNumbers(c.whole);
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.Value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
    }

    auto& bar = world.CreateObject("HPBar").AddComponent<ui::Slider>();
    std::vector<float> reported;
    bar.onValueChanged.Subscribe([&](float v) { reported.push_back(v); });
    bar.SetMaxValue(120);  // the value stays 0: nothing to report
    bar.SetValue(120);
    bar.SetValue(120);
    bar.SetValueWithoutNotify(60);
    bar.SetMaxValue(50);  // a lower maximum pulls the value down with it
    EXPECT_EQ(reported, (std::vector<float>{120, 50}));
    EXPECT_FLOAT_EQ(bar.NormalizedValue(), 1.0f);
}

TEST_F(SliderTest, TheFillAndHandleFollowAndAPressAlongTheTrackSetsTheValue) {
    GameObject& canvas = MakeCanvas();
    GameObject& root = MakeImage(canvas, "Slider_Sound", {0, 0}, {400, 40});
    GameObject& fillArea = world.CreateObject("FillArea", &root);
    fillArea.AddComponent<ui::RectTransform>().Stretch();
    auto& fill = world.CreateObject("Fill", &fillArea).AddComponent<ui::RectTransform>();
    fill.Stretch();
    GameObject& handleArea = world.CreateObject("HandleArea", &root);
    handleArea.AddComponent<ui::RectTransform>().Stretch();
    auto& handle = world.CreateObject("Handle", &handleArea).AddComponent<ui::RectTransform>();
    handle.mSizeDelta = {40, 40};
    auto& slider = root.AddComponent<ui::Slider>();
    slider.mFillRect.Reset(&fill);
    slider.mHandleRect.Reset(&handle);
    slider.SetMaxValue(10);
    slider.SetWholeNumbers(true);

    slider.SetValue(5);
    EXPECT_EQ(fill.mAnchorMax, Vector2(0.5f, 1.0f));
    EXPECT_EQ(handle.mAnchorMin, Vector2(0.5f, 0.5f));

    // The track spans x −200..200 around the canvas centre: 3/4 of the way is x = 100.
    router.PointerDown(Px({100, 0}));
    router.Flush();
    EXPECT_FLOAT_EQ(slider.Value(), 8.0f) << "7.5 rounded to a whole number";
    router.PointerMove(Px({-196, 0}));  // no drag threshold for a slider
    router.Flush();
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f);
    router.PointerMove(Px({600, 0}));
    router.PointerUp(Px({600, 0}));
    router.Flush();
    EXPECT_FLOAT_EQ(slider.Value(), 10.0f) << "dragging past the end holds the maximum";

    slider.mInteractable = false;
    router.Tap(Px({-100, 0}));
    EXPECT_FLOAT_EQ(slider.Value(), 10.0f) << "a progress bar that is not interactable ignores taps";
}

}  // namespace
}  // namespace uitest
