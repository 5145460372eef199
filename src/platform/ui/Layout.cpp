// Rows, columns, grids and content fitting.
#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace platform::ui {

// Computes rects for the children of rows, columns and grids, and sizes elements to their content.
// Groups and fitters register with the UiSystem while enabled. Each layout pass first collects the
// children into a shared list, then works out the block they form, aligns it in the padded box and
// writes the rects back through RectTransform. Fitters ask a group for its preferred size, which
// refills the same list, so its contents hold only until the next collection. Coordinates run y
// up, so rows and columns are placed downward from the top edge.
void LayoutGroup::OnEnable() {
    GetWorld().System<UiSystem>().AddLayoutGroup(*this);
}

void LayoutGroup::OnDisable() {
    // The system may be absent here, in which case there is nothing to unregister from.
    if (auto* ui = GetWorld().FindSystem<UiSystem>()) ui->RemoveLayoutGroup(*this);
}

Vector2 LayoutGroup::CollectChildren() const {
    const Vector2 own = FrameOf(GetGameObject(), Screen::Size()).size;
    mChildren.clear();
    for (GameObject* child : GetTransform().Children()) {
        // Hidden and dying children take no slot, so the others close the gap.
        if (!child->ActiveSelf() || child->IsDestroying()) continue;
        auto* rect = child->GetComponent<RectTransform>();
        if (rect) mChildren.push_back({rect, rect->Rect(own).Size()});
    }
    return own;
}

UiRect LayoutGroup::Inner(Vector2 ownSize) const {
    // The origin moves by the left and bottom padding. A 200 by 100 element with 10 left, 10
    // right, 5 top and 15 bottom gives {10, 15, 180, 80}.
    return {mPaddingLeft, mPaddingBottom, ownSize.x - mPaddingLeft - mPaddingRight,
            ownSize.y - mPaddingTop - mPaddingBottom};
}

void LinearLayoutGroup::ApplyLayout() {
    const Vector2 own = CollectChildren();
    if (mChildren.empty()) return;
    const UiRect inner = Inner(own);
    const float count = static_cast<float>(mChildren.size());
    const float mainLength = mVertical ? inner.height : inner.width;
    // What remains after the gaps is split equally: 320 long with three children and spacing 10
    // gives (320 - 20) / 3 = 100 each. The clamp keeps sizes from going negative when the gaps
    // alone exceed the length.
    const float share = std::max(0.0f, (mainLength - mSpacing * (count - 1.0f)) / count);
    for (Child& child : mChildren) {
        if (mControlChildWidth) child.size.x = mVertical ? inner.width : share;
        if (mControlChildHeight) child.size.y = mVertical ? share : inner.height;
    }
    // Summed after the sizes were adjusted, since alignment needs the final length.
    float total = mSpacing * (count - 1.0f);
    for (const Child& child : mChildren) total += mVertical ? child.size.y : child.size.x;

    const Vector2 f = AnchorFactors(mChildAlignment);
    float along = 0.0f;
    for (const Child& child : mChildren) {
        UiRect placed{0.0f, 0.0f, child.size.x, child.size.y};
        if (mVertical) {
            // The free length is split by f.y. With the inner top at 300, height 300, total 200
            // and f.y 0.5, the first child's top is 250; if it is 90 high with spacing 20, the
            // next starts at 140.
            const float top = inner.YMax() - (inner.height - total) * (1.0f - f.y) - along;
            placed.x = inner.x + (inner.width - child.size.x) * f.x;
            placed.y = top - child.size.y;
            along += child.size.y + mSpacing;
        } else {
            placed.x = inner.x + (inner.width - total) * f.x + along;
            placed.y = inner.y + (inner.height - child.size.y) * f.y;
            along += child.size.x + mSpacing;
        }
        child.rect->SetRectInParent(placed, own);
    }
}

Vector2 LinearLayoutGroup::PreferredSize() const {
    CollectChildren();
    // The empty case is separate because size() - 1 on an unsigned zero would wrap to a huge
    // number.
    float along = mChildren.empty() ? 0.0f : mSpacing * static_cast<float>(mChildren.size() - 1);
    float across = 0.0f;
    for (const Child& child : mChildren) {
        along += mVertical ? child.size.y : child.size.x;
        // Across the main direction the largest child decides, while along it sizes and gaps add
        // up.
        across = std::max(across, mVertical ? child.size.x : child.size.y);
    }
    const Vector2 padding{mPaddingLeft + mPaddingRight, mPaddingTop + mPaddingBottom};
    return mVertical ? Vector2{across + padding.x, along + padding.y}
                     : Vector2{along + padding.x, across + padding.y};
}

int GridLayoutGroup::Columns(int count, float innerWidth) const {
    // At least 1, which also rules out a division by zero below.
    const int fixed = std::max(1, mConstraintCount);
    switch (mConstraint) {
        case GridConstraint::FixedColumnCount:
            return fixed;
        case GridConstraint::FixedRowCount:
            // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
            return std::max(1, (count + fixed - 1) / fixed);
        case GridConstraint::Flexible:
            break;
    }
    const float pitch = mCellSize.x + mSpacing.x;
    // Written as a negation so that a NaN pitch also ends here, before the division.
    if (!(pitch > 0.0f)) return 1;
    // A hair of slack, so that cells that exactly fill the width are not pushed to the next row.
    return std::max(1, static_cast<int>(std::floor((innerWidth + mSpacing.x + 0.001f) / pitch)));
}

void GridLayoutGroup::ApplyLayout() {
    const Vector2 own = CollectChildren();
    if (mChildren.empty()) return;
    const UiRect inner = Inner(own);
    const int count = static_cast<int>(mChildren.size());
    const int columns = Columns(count, inner.width);
    // A single unfilled row is aligned by the cells it has: 2 children in 4 columns form a block 2
    // cells wide.
    const int usedColumns = std::min(columns, count);
    const int rows = (count + columns - 1) / columns;
    const float blockWidth = usedColumns * mCellSize.x + (usedColumns - 1) * mSpacing.x;
    const float blockHeight = rows * mCellSize.y + (rows - 1) * mSpacing.y;
    const Vector2 f = AnchorFactors(mChildAlignment);
    const float left = inner.x + (inner.width - blockWidth) * f.x;
    const float top = inner.YMax() - (inner.height - blockHeight) * (1.0f - f.y);
    for (int i = 0; i < count; ++i) {
        const float column = static_cast<float>(i % columns);
        const float row = static_cast<float>(i / columns);
        // A rect starts at its bottom edge, hence the extra cell height taken off the row's top. A
        // short last row begins at the same left edge as the rows above.
        const UiRect cell{left + column * (mCellSize.x + mSpacing.x),
                          top - row * (mCellSize.y + mSpacing.y) - mCellSize.y, mCellSize.x, mCellSize.y};
        mChildren[static_cast<std::size_t>(i)].rect->SetRectInParent(cell, own);
    }
}

Vector2 GridLayoutGroup::PreferredSize() const {
    const Vector2 own = CollectChildren();
    const int count = static_cast<int>(mChildren.size());
    const Vector2 padding{mPaddingLeft + mPaddingRight, mPaddingTop + mPaddingBottom};
    if (count == 0) return padding;
    // With the flexible constraint the columns follow from the element's present width, so the
    // preferred height changes with it.
    const int columns = std::min(Columns(count, Inner(own).width), count);
    const int rows = (count + columns - 1) / columns;
    return {padding.x + columns * mCellSize.x + (columns - 1) * mSpacing.x,
            padding.y + rows * mCellSize.y + (rows - 1) * mSpacing.y};
}

void ContentSizeFitter::Apply() {
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    if (!rect || (mHorizontalFit == FitMode::Unconstrained && mVerticalFit == FitMode::Unconstrained)) return;
    Vector2 preferred;
    // A disabled group is passed over, and a Text on the same object is measured instead.
    if (auto* group = GetGameObject().GetComponent<LayoutGroup>(); group && group->Enabled()) {
        preferred = group->PreferredSize();
    } else if (auto* text = GetGameObject().GetComponent<Text>()) {
        preferred = text->PreferredSize();
    } else {
        return;
    }
    const Vector2 parentSize = rect->ParentSize();
    const Vector2 current = rect->Rect(parentSize).Size();
    // An axis that is unconstrained gets its current size written back, so fitting the height
    // leaves the width as it was.
    rect->SetSizeInParent({mHorizontalFit == FitMode::PreferredSize ? preferred.x : current.x,
                           mVerticalFit == FitMode::PreferredSize ? preferred.y : current.y},
                          parentSize);
}

void ContentSizeFitter::OnEnable() {
    GetWorld().System<UiSystem>().AddFitter(*this);
}

void ContentSizeFitter::OnDisable() {
    if (auto* ui = GetWorld().FindSystem<UiSystem>()) ui->RemoveFitter(*this);
}

}  // namespace platform::ui
