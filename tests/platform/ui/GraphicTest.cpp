// Images and texts: fill amounts and regions, shape alpha, text wrapping, alignment and best fit, and
// building both from documents.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "platform/core/Document.h"
#include "platform/ui/Text.h"

namespace uitest {
namespace {

using GraphicTest = UiFixture;

// First checks what SetFillAmount keeps, then the region that Fill derives from a quarter fill for
// different methods and origins.
TEST_F(GraphicTest, FillAmountsClampAndDescribeTheDrawnPart) {
    ui::Image image;
    struct Amount {
        float given;
        // Amounts are held to 0 to 1. NaN compares false with everything, so a plain clamp may let
        // it through; here it has to become 0.
        float kept;
    } amounts[] = {{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.7f, 1.0f}, {std::nanf(""), 0.0f}};
    for (const Amount& a : amounts) {
        image.SetFillAmount(a.given);
        EXPECT_FLOAT_EQ(image.FillAmount(), a.kept) << a.given;
    }

    image.mType = ui::ImageType::Filled;
    image.SetFillAmount(0.25f);
    // Rectangles are fractions of the image: filling from the right by 0.25 starts at 1 - 0.25 =
    // 0.75. Radial fills keep the whole rectangle and describe an arc instead, 0.25 × 360 = 90
    // degrees long and negative when clockwise. A start of 90 is the top and 270 the bottom.
    struct Case {
        ui::FillMethod method;
        int origin;
        bool clockwise;
        ui::UiRect rect;
        float start;
        float sweep;
    } cases[] = {
        {ui::FillMethod::Horizontal, 0, true, {0, 0, 0.25f, 1}, 0, 0},  // a hit-point bar from the left
        {ui::FillMethod::Horizontal, 1, true, {0.75f, 0, 0.25f, 1}, 0, 0},
        {ui::FillMethod::Vertical, 0, true, {0, 0, 1, 0.25f}, 0, 0},
        {ui::FillMethod::Radial360, 2, true, {0, 0, 1, 1}, 90, -90},  // a cooldown dial from the top
        {ui::FillMethod::Radial360, 0, false, {0, 0, 1, 1}, 270, 90},
    };
    for (const Case& c : cases) {
        // One image serves all the cases, so method, origin and direction are set anew for each.
        image.mFillMethod = c.method;
        image.mFillOrigin = c.origin;
        image.mFillClockwise = c.clockwise;
        const ui::FillRegion region = image.Fill();
        EXPECT_EQ(region.radial, c.method == ui::FillMethod::Radial360);
        EXPECT_EQ(region.rect, c.rect);
        EXPECT_FLOAT_EQ(region.startDegrees, c.start);
        EXPECT_FLOAT_EQ(region.sweepDegrees, c.sweep);
    }
}

TEST_F(GraphicTest, ShapesAndSpritesGiveTheAlphaThatTapsAreTestedAgainst) {
    ui::Image image;
    const Vector2 size{200, 100};
    image.mShape = ui::ImageShape::Circle;
    EXPECT_EQ(image.AlphaAt({100, 50}, size), 1.0f);
    EXPECT_EQ(image.AlphaAt({5, 5}, size), 0.0f);
    image.mShape = ui::ImageShape::Rounded;
    // The corner arc is centred at (28, 28). The point (2, 2) is about 36.8 units from it and so
    // outside the radius, while (28, 2) is 26 away and inside.
    image.mCornerRadius = 28;
    EXPECT_EQ(image.AlphaAt({2, 2}, size), 0.0f);
    EXPECT_EQ(image.AlphaAt({28, 2}, size), 1.0f);

    // A sprite the renderer knows answers for itself; one it does not know falls back to the shape.
    ui::Image::SetSpriteAlphaSampler([](const std::string& sprite, Vector2 uv) -> std::optional<float> {
        if (sprite != "UI/Half") return std::nullopt;
        return uv.x < 0.5f ? 0.0f : 1.0f;
    });
    image.mSprite = "UI/Half";
    // The sampler gets the point as a fraction of the size: 150 of 200 is 0.75, in the opaque
    // half, and 50 of 200 is 0.25, in the clear one.
    EXPECT_EQ(image.AlphaAt({150, 50}, size), 1.0f);
    EXPECT_EQ(image.AlphaAt({50, 50}, size), 0.0f);
    image.mSprite = "UI/Unknown";
    // The same point was clear under the known sprite. With no answer from the sampler the rounded
    // shape decides, and the point lies well inside it.
    EXPECT_EQ(image.AlphaAt({50, 50}, size), 1.0f);
    // The sampler is static and would otherwise stay in place for later tests.
    ui::Image::SetSpriteAlphaSampler({});
}

TEST_F(GraphicTest, TextWrapsAtSpacesAlignsAndShrinksToFit) {
    ui::Text text;
    text.mFontSize = 40;  // 22 units a character with the default measurer, lines 46.8 apart
    text.mText = "Tap to screen to speed up troops.";
    text.mAlignment = ui::TextAnchor::MiddleCenter;

    // A line of 300 units holds 13 characters of 22. "Tap to screen" is exactly 13, or 286 units,
    // and another word would not fit. The space at a break belongs to neither line.
    const ui::TextLayout& wrapped = text.Layout({300, 400});
    ASSERT_EQ(wrapped.lines.size(), 3u);
    EXPECT_EQ(wrapped.lines[0].text, "Tap to screen");
    EXPECT_EQ(wrapped.lines[1].text, "to speed up");
    EXPECT_EQ(wrapped.lines[2].text, "troops.");
    EXPECT_FALSE(wrapped.overflows);
    // Centring leaves (300 - 286) / 2 = 7 units at the left and (400 - 140.4) / 2 = 129.8 above
    // the three lines.
    EXPECT_NEAR(wrapped.lines[0].offset.x, (300 - 13 * 22) / 2.0f, 1e-3f);
    EXPECT_NEAR(wrapped.lines[0].offset.y, (400 - 3 * 46.8f) / 2.0f, 1e-3f);

    text.mText = "LogIn\nLogOut";
    text.mAlignment = ui::TextAnchor::LowerRight;
    const ui::TextLayout& twoLines = text.Layout({300, 400});
    ASSERT_EQ(twoLines.lines.size(), 2u);
    // Lines are aligned by their own width: "LogOut" takes 132 units and starts at 168, and as the
    // last line it ends at the bottom of the box.
    EXPECT_NEAR(twoLines.lines[1].offset.x, 300 - 6 * 22, 1e-3f);
    EXPECT_NEAR(twoLines.lines[1].offset.y, 400 - 46.8f, 1e-3f);

    // Best fit picks the largest size whose lines fit the box, never below the minimum.
    text.mText = "You don't have enough coin.";
    text.mWrap = false;
    text.mBestFit = true;
    text.mMinSize = 10;
    text.mMaxSize = 72;
    // Size 21 would need about 312 units, so 20 is the largest that fits. With wrapping off the
    // width decides, as one line is far lower than 100.
    const ui::TextLayout& fitted = text.Layout({300, 100});
    EXPECT_EQ(fitted.fontSize, 20) << "27 characters × 0.55 em × 20 = 297 of 300 units";
    EXPECT_FALSE(fitted.overflows);
    const ui::TextLayout& cramped = text.Layout({30, 10});
    // Even at the minimum of 10 the line needs 148.5 units of 30, so the size stays there and the
    // overflow is reported.
    EXPECT_EQ(cramped.fontSize, 10);
    EXPECT_TRUE(cramped.overflows);
}

TEST_F(GraphicTest, AnInstalledMeasurerReplacesTheApproximation) {
    class Monospace : public ui::TextMeasurer {
      public:
        // One full font size per code point makes the expected width easy to tell from the
        // default: 4 × 10 = 40 against 4 × 0.55 × 10 = 22. Counting bytes would give 60.
        float Width(std::string_view utf8, float fontSize, bool) const override {
            return static_cast<float>(ui::CodePointCount(utf8)) * fontSize;
        }
    };
    ui::Text text;
    text.mText = "Épée";  // four characters, six bytes
    text.mFontSize = 10;
    EXPECT_NEAR(text.Layout({1000, 100}).size.x, 22.0f, 1e-3f);
    ui::TextMeasurer::Install(std::make_shared<Monospace>());
    EXPECT_NEAR(text.Layout({1000, 100}).size.x, 40.0f, 1e-3f) << "the cached layout is measured again";
    // The measurer is shared by all texts, so it is taken out again before other tests measure.
    ui::TextMeasurer::Install(nullptr);
}

TEST_F(GraphicTest, DocumentsNameEnumsAndTheirValuesAreHeldToRange) {
    const auto doc = nlohmann::json::parse(R"({
        "name": "MainUI",
        "components": [{"type": "RectTransform"}, {"type": "Canvas", "mRenderMode": "screenOverlay", "mSortOrder": 2}],
        "children": [
            {"name": "Cooldown", "components": [
                {"type": "RectTransform", "mSizeDelta": [120, 120]},
                {"type": "Image", "mType": "filled", "mFillMethod": "radial360", "mFillAmount": 1.7,
                 "mShape": "circle", "mColor": "#3FAE4B"}]},
            {"name": "Label", "components": [
                {"type": "RectTransform"}, {"type": "Text", "mText": "n/100", "mAlignment": "middleCenter"}]}
        ]
    })");
    std::string error;
    GameObject* root = platform::document::Instantiate(world, doc, nullptr, &error);
    ASSERT_NE(root, nullptr) << error;
    EXPECT_EQ(root->GetComponent<ui::Canvas>()->mSortOrder, 2);
    auto* image = root->GetTransform().Find("Cooldown")->GetGameObject().GetComponent<ui::Image>();
    EXPECT_EQ(image->mType, ui::ImageType::Filled);
    EXPECT_EQ(image->mShape, ui::ImageShape::Circle);
    // The document asks for 1.7, so loading has to apply the same limit as SetFillAmount.
    EXPECT_FLOAT_EQ(image->FillAmount(), 1.0f);
    EXPECT_EQ(root->GetTransform().Find("Label")->GetGameObject().GetComponent<ui::Text>()->mAlignment,
              ui::TextAnchor::MiddleCenter);

    const nlohmann::json written = platform::document::Serialize(*root);
    EXPECT_EQ(written["children"][0]["components"][1]["mType"], "filled") << "names are written back";

    // Works on a copy, so the shape name is the one difference from the document that loaded. An
    // unknown name has to fail the whole build, not fall back to a default, and the error must
    // name the field.
    auto bad = doc;
    bad["children"][0]["components"][1]["mShape"] = "hexagon";
    EXPECT_EQ(platform::document::Instantiate(world, bad, nullptr, &error), nullptr);
    EXPECT_NE(error.find("mShape"), std::string::npos) << error;
}

}  // namespace
}  // namespace uitest
