// Rect transforms: an element's rectangle from anchors, pivot, anchored position and size, and the maps
// from an element's rect space to its canvas and to the window.
//
// Conventions (see UiTypes.h): rect spaces are y-up with the origin at the rectangle's bottom-left;
// anchoredPosition grows upward as in the usual engines; screen rectangles are window pixels with the
// origin at the top-left and y down. The object's local scale (x, y) and its rotation about z apply
// around the pivot; its local position is not used by the UI.
#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class Canvas;

class RectTransform : public Component {
  public:
    Vector2 mAnchorMin{0.5f, 0.5f};  ///< fractions of the parent's rect: the lower-left anchor
    Vector2 mAnchorMax{0.5f, 0.5f};  ///< fractions of the parent's rect: the upper-right anchor
    Vector2 mPivot{0.5f, 0.5f};      ///< fractions of the own rect: the point that is placed, scaled, turned
    Vector2 mAnchoredPosition;       ///< canvas units from the anchors' reference point to the pivot, y up
    Vector2 mSizeDelta{100.0f,
                       100.0f};  ///< canvas units added to the anchors' span (the size when they meet)

    /// The rectangle in the parent's rect space, before this element's scale and rotation.
    UiRect Rect(Vector2 parentSize) const;
    /// The same inside the current parent (the window's size decides an overlay canvas's size).
    UiRect Rect() const;
    Vector2 Size() const { return Rect().Size(); }
    /// The size of the parent's rect (the canvas for a top element; zero outside any canvas).
    Vector2 ParentSize() const;

    /// Own rect space to the parent's rect space, with scale and rotation about the pivot.
    Affine2 LocalToParent(Vector2 parentSize) const;

    /// The window pixels the element covers (the bounds of its corners when turned); empty when it is
    /// on no canvas or a world canvas cannot be projected.
    UiRect ScreenRect(Vector2 screenSize) const;
    /// The pivot in window pixels; none when the element is not on screen.
    std::optional<Vector2> ScreenPivot(Vector2 screenSize) const;

    /// Moves and sizes the element so that its rect in the parent is `rect`, keeping its anchors.
    void SetRectInParent(const UiRect& rect, Vector2 parentSize);
    /// Sizes the element to `size` inside a parent of `parentSize`, keeping anchors and pivot position.
    void SetSizeInParent(Vector2 size, Vector2 parentSize);
    /// Both anchors at one point of the parent (0..1 fractions), the size given in canvas units.
    void SetAnchorPoint(Vector2 anchor, Vector2 size);
    /// Anchors at the parent's corners with no margin: the element covers its parent.
    void Stretch();

    static void Describe(FieldSet<RectTransform>& f) {
        f.Field("mAnchorMin", &RectTransform::mAnchorMin)
            .Field("mAnchorMax", &RectTransform::mAnchorMax)
            .Field("mPivot", &RectTransform::mPivot)
            .Field("mAnchoredPosition", &RectTransform::mAnchoredPosition)
            .Field("mSizeDelta", &RectTransform::mSizeDelta);
    }

  private:
    Vector2 AnchorReference(Vector2 parentSize) const;
};

/// Where an object of a UI tree sits: its root canvas (null outside any canvas), the size of its rect,
/// and the map from its rect space to the root canvas's rect space. An object without a RectTransform
/// covers its parent's rect.
struct UiFrame {
    Canvas* canvas = nullptr;
    Vector2 size;
    Affine2 toCanvas;
};

UiFrame FrameOf(const GameObject& object, Vector2 screenSize);
/// The map from the frame's rect space to window pixels. For a world canvas it is the affine fit
/// through three projected corners, exact for an element facing the camera and close for small ones.
std::optional<Affine2> ScreenMatrix(const UiFrame& frame, Vector2 screenSize);
/// A window point in the object's rect space; none off screen.
std::optional<Vector2> ScreenToLocal(const GameObject& object, Vector2 screenPoint, Vector2 screenSize);
/// A world point in window pixels: through the projector installed on the world's UiSystem, else
/// through the world's main camera; none without either, or behind the camera.
std::optional<Vector2> WorldToScreenPoint(World& world, Vector3 worldPoint, Vector2 screenSize);
/// Places the element's pivot over a world point (hit-point bars over units), `offset` canvas units
/// further. False, and the element is left alone, when the point cannot be projected.
bool PlaceAtWorldPoint(RectTransform& element, Vector3 worldPoint, Vector2 screenSize, Vector2 offset = {});

}  // namespace platform::ui
