// Layout groups that place their children in a row, a column or a grid, and a fitter that sizes an
// element to its content (the content of a scroll view).
#pragma once

#include <array>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class RectTransform;

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
enum class FitMode { Unconstrained, PreferredSize };

inline std::span<const EnumName<GridConstraint>> EnumNames(GridConstraint) {
    static constexpr std::array<EnumName<GridConstraint>, 3> NAMES{
        {{GridConstraint::Flexible, "flexible"},
         {GridConstraint::FixedColumnCount, "fixedColumnCount"},
         {GridConstraint::FixedRowCount, "fixedRowCount"}}};
    return NAMES;
}
inline std::span<const EnumName<FitMode>> EnumNames(FitMode) {
    static constexpr std::array<EnumName<FitMode>, 2> NAMES{
        {{FitMode::Unconstrained, "unconstrained"}, {FitMode::PreferredSize, "preferredSize"}}};
    return NAMES;
}

}  // namespace platform::ui

namespace platform {
template <>
struct FieldCodec<ui::GridConstraint> : ui::NamedEnumCodec<ui::GridConstraint> {};
template <>
struct FieldCodec<ui::FitMode> : ui::NamedEnumCodec<ui::FitMode> {};
}  // namespace platform

namespace platform::ui {

/// Places the active children that have a RectTransform, in sibling order, inside this element's rect
/// less the padding. Children keep their anchors; the group moves (and, when asked, sizes) them. The
/// UiSystem applies every group each frame after LateUpdate, outer groups before inner ones.
class LayoutGroup : public Component {
  public:
    float mPaddingLeft = 0.0f;  ///< canvas units kept free inside each edge
    float mPaddingRight = 0.0f;
    float mPaddingTop = 0.0f;
    float mPaddingBottom = 0.0f;
    TextAnchor mChildAlignment = TextAnchor::UpperLeft;  ///< where the children sit when they leave room

    virtual void ApplyLayout() = 0;
    /// The size the children need with the padding (their current sizes), for a ContentSizeFitter.
    virtual Vector2 PreferredSize() const = 0;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    struct Child {
        RectTransform* rect = nullptr;
        Vector2 size;  ///< canvas units, the child's current size
    };
    /// Fills mChildren (kept between frames, so that layouts do not allocate) and returns own size.
    Vector2 CollectChildren() const;
    UiRect Inner(Vector2 ownSize) const;
    template <class T>
    static void DescribeLayout(FieldSet<T>& f) {
        f.Field("mPaddingLeft", Member<T>(&T::mPaddingLeft))
            .Field("mPaddingRight", Member<T>(&T::mPaddingRight))
            .Field("mPaddingTop", Member<T>(&T::mPaddingTop))
            .Field("mPaddingBottom", Member<T>(&T::mPaddingBottom))
            .Field("mChildAlignment", Member<T>(&T::mChildAlignment));
    }

    mutable std::vector<Child> mChildren;
};

/// A row (left to right) or a column (top to bottom).
class LinearLayoutGroup : public LayoutGroup {
  public:
    float mSpacing = 0.0f;             ///< canvas units between neighbours
    bool mControlChildWidth = false;   ///< a row shares its width equally; a column gives its full width
    bool mControlChildHeight = false;  ///< a column shares its height equally; a row gives its full height

    void ApplyLayout() override;
    Vector2 PreferredSize() const override;

  protected:
    explicit LinearLayoutGroup(bool vertical) : mVertical(vertical) {}
    template <class T>
    static void DescribeLinear(FieldSet<T>& f) {
        DescribeLayout(f);
        f.Field("mSpacing", Member<T>(&T::mSpacing))
            .Field("mControlChildWidth", Member<T>(&T::mControlChildWidth))
            .Field("mControlChildHeight", Member<T>(&T::mControlChildHeight));
    }

  private:
    bool mVertical;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
  public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
    static void Describe(FieldSet<HorizontalLayoutGroup>& f) { DescribeLinear(f); }
};

class VerticalLayoutGroup : public LinearLayoutGroup {
  public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
    static void Describe(FieldSet<VerticalLayoutGroup>& f) { DescribeLinear(f); }
};

/// Cells of one size, filled row by row from the top-left.
class GridLayoutGroup : public LayoutGroup {
  public:
    Vector2 mCellSize{100.0f, 100.0f};                      ///< canvas units; every child is given this size
    Vector2 mSpacing;                                       ///< canvas units between columns (x) and rows (y)
    GridConstraint mConstraint = GridConstraint::Flexible;  ///< flexible: as many columns as fit the width
    int mConstraintCount = 2;                               ///< columns or rows for the fixed constraints

    void ApplyLayout() override;
    Vector2 PreferredSize() const override;

    static void Describe(FieldSet<GridLayoutGroup>& f) {
        DescribeLayout(f);
        f.Field("mCellSize", &GridLayoutGroup::mCellSize)
            .Field("mSpacing", &GridLayoutGroup::mSpacing)
            .Field("mConstraint", &GridLayoutGroup::mConstraint)
            .Field("mConstraintCount", &GridLayoutGroup::mConstraintCount);
    }

  private:
    /// Columns for `count` children in a box of `innerWidth`.
    int Columns(int count, float innerWidth) const;
};

/// Sizes its element to what the layout group on the same object needs (or, without one, to its
/// Text's unwrapped size): the content of a scroll view grows with its list. Sizes change around the
/// pivot, so a content with its pivot at the top grows downward.
class ContentSizeFitter : public Component {
  public:
    FitMode mHorizontalFit = FitMode::Unconstrained;
    FitMode mVerticalFit = FitMode::Unconstrained;

    void Apply();
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(FieldSet<ContentSizeFitter>& f) {
        f.Field("mHorizontalFit", &ContentSizeFitter::mHorizontalFit)
            .Field("mVerticalFit", &ContentSizeFitter::mVerticalFit);
    }
};

}  // namespace platform::ui
