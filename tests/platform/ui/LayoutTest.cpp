// Layout groups: rows, columns and grids place their children each frame; fitters size content.
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "platform/ui/Layout.h"

namespace uitest {
namespace {

using ui::UiRect;

// Box builds the parent and records its children, and RectOf reads them back by index. The list is
// never cleared, so a second Box in one test would continue the numbering instead of starting at
// 0.
class LayoutTest : public UiFixture {
  protected:
    /// A 400 × 400 box at the canvas centre with children of the given sizes.
    GameObject& Box(const std::vector<Vector2>& childSizes) {
        GameObject& canvas = MakeCanvas();
        GameObject& box = MakeElement(canvas, "Box", {0, 0}, {400, 400});
        for (std::size_t i = 0; i < childSizes.size(); ++i) {
            mChildren.push_back(MakeElement(box, "Item" + std::to_string(i), {0, 0}, childSizes[i])
                                    .GetComponent<ui::RectTransform>());
        }
        return box;
    }
    // Rects are measured from the parent's bottom-left corner with y pointing up. The size passed
    // here must match the one Box gives its element.
    UiRect RectOf(std::size_t i) const { return mChildren[i]->Rect({400, 400}); }
    std::vector<ui::RectTransform*> mChildren;
};

// The children's own 10 × 10 size gives way to the cell size. The first row has y = 400 - 30 - 100
// = 270, and each further row lies 100 + 20 lower.
TEST_F(LayoutTest, AGridFillsRowsFromTheTopLeft) {
    GameObject& box = Box({{10, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 10}});
    auto& grid = box.AddComponent<ui::GridLayoutGroup>();
    grid.mCellSize = {100, 100};
    grid.mSpacing = {10, 20};
    grid.mPaddingLeft = 20;
    grid.mPaddingTop = 30;
    grid.mConstraint = ui::GridConstraint::FixedColumnCount;
    grid.mConstraintCount = 2;
    world.Step();  // layouts apply after LateUpdate

    EXPECT_EQ(RectOf(0), (UiRect{20, 270, 100, 100}));
    EXPECT_EQ(RectOf(1), (UiRect{130, 270, 100, 100}));
    EXPECT_EQ(RectOf(2), (UiRect{20, 150, 100, 100}));
    EXPECT_EQ(RectOf(4), (UiRect{20, 30, 100, 100}));
    // Width is 20 + 2 × 100 + 10 = 230, and height is 30 + 3 × 100 + 2 × 20 = 370 for five
    // children in two columns.
    EXPECT_EQ(grid.PreferredSize(), Vector2(230, 370));

    grid.mConstraint = ui::GridConstraint::Flexible;  // (400 − 20 + 10) / 110: three columns fit
    grid.mChildAlignment = ui::TextAnchor::UpperCenter;
    world.Step();
    // Three columns take 320 of the 380 units right of the padding, so centring shifts them by 30.
    // The third cell starts 2 × 110 further on, at x = 270.
    EXPECT_EQ(RectOf(2), (UiRect{20 + (380 - 320) / 2.0f + 220, 270, 100, 100}));
    EXPECT_EQ(RectOf(3).y, 150.0f);
}

TEST_F(LayoutTest, ARowPlacesChildrenSideBySideAndCanShareItsWidth) {
    GameObject& box = Box({{100, 50}, {50, 50}, {150, 80}});
    auto& row = box.AddComponent<ui::HorizontalLayoutGroup>();
    row.mSpacing = 10;
    row.mChildAlignment = ui::TextAnchor::MiddleCenter;
    world.Step();
    // 320 units of children and gaps, centred in 400.
    EXPECT_EQ(RectOf(0), (UiRect{40, 175, 100, 50}));
    // Each child starts where the previous one ends plus the gap: 40 + 100 + 10 = 150. Heights are
    // centred one by one, so the 80-unit child sits at 160 and the others at 175.
    EXPECT_EQ(RectOf(1), (UiRect{150, 175, 50, 50}));
    EXPECT_EQ(RectOf(2), (UiRect{210, 160, 150, 80}));

    row.mControlChildWidth = true;
    row.mControlChildHeight = true;
    mChildren[1]->GetGameObject().SetActive(false);  // inactive children take no place
    world.Step();
    // Two active children leave one gap, so each gets (400 - 10) / 2 = 195 whatever its former
    // width, and the full height.
    EXPECT_EQ(RectOf(0), (UiRect{0, 0, 195, 400}));
    EXPECT_EQ(RectOf(2), (UiRect{205, 0, 195, 400}));
}

TEST_F(LayoutTest, AColumnWithAFitterGrowsDownwardWithItsList) {
    GameObject& canvas = MakeCanvas();
    GameObject& content = MakeElement(canvas, "Content", {0, 0}, {400, 0});
    auto& rect = *content.GetComponent<ui::RectTransform>();
    // With the pivot on the top edge, a change of height moves only the bottom edge.
    rect.mPivot = {0.5f, 1.0f};
    auto& column = content.AddComponent<ui::VerticalLayoutGroup>();
    column.mSpacing = 10;
    column.mPaddingTop = 5;
    column.mPaddingBottom = 5;
    content.AddComponent<ui::ContentSizeFitter>().mVerticalFit = ui::FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i) MakeElement(content, "Mission" + std::to_string(i), {0, 0}, {380, 100});
    world.Step();

    // The height is 5 + 3 × 100 + 2 × 10 + 5 = 330, reached in a single step although the element
    // started at 0.
    EXPECT_EQ(rect.Rect(), (UiRect{340, 960 - 330, 400, 330})) << "the top stays where the pivot is";
    const UiRect first =
        content.GetTransform().GetChild(0)->GetGameObject().GetComponent<ui::RectTransform>()->Rect(
            {400, 330});
    // The first entry lies below the top padding: 330 - 5 - 100 = 225. Its width stays 380 because
    // the column was not told to control it.
    EXPECT_EQ(first, (UiRect{0, 225, 380, 100}));
}

}  // namespace
}  // namespace uitest
