// Scroll views: content dragged inside a viewport, held inside it (clamped), with optional inertia.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class RectTransform;

/// Drags move `mContent` (usually a child of the viewport, with a Mask on the viewport). The content
/// never leaves a gap at an edge: larger content covers the viewport; smaller content sits at the left
/// and at the top. The drag is handed over from a button inside the content once the pointer passes
/// the drag threshold, so a list of buttons scrolls without clicking.
class ScrollRect : public Component, public PointerHandler {
  public:
    Ref<RectTransform> mContent;
    Ref<RectTransform> mViewport;  ///< the visible window; none means this object's own rect
    bool mHorizontal = false;
    bool mVertical = true;
    bool mInertia = true;              ///< keeps gliding after release, slowing down
    float mDecelerationRate = 0.135f;  ///< fraction of the gliding speed left after one second
    /// Fired with NormalizedPosition() whenever the content moves.
    Event<Vector2> onValueChanged;

    /// 0..1 per axis: x 0 shows the left end, y 1 the top end (content smaller than the view: 0 and 1).
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    /// Canvas units per second of the glide, in the viewport's rect space.
    Vector2 Velocity() const { return mVelocity; }
    void StopMovement() { mVelocity = {}; }
    bool IsDragging() const { return mDragging; }

    bool TakesDrag() const override { return IsActiveAndEnabled() && mContent; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    /// Called by the UiSystem once a frame, after layouts: glide, clamp, report.
    void Tick(float unscaledSeconds);
    void OnEnable() override;
    void OnDisable() override;

    /// Out of line: its reference fields need RectTransform whole.
    static void Describe(FieldSet<ScrollRect>& f);

  private:
    struct Placement {
        UiRect content;    ///< the content's bounds in the viewport's rect space
        Vector2 viewSize;  ///< the viewport's size
        Affine2 viewToContentParent;
    };
    bool Place(Placement& out) const;
    /// Moves the content by an offset of viewport space.
    void MoveContent(Vector2 viewOffset, const Placement& placement);
    Vector2 AlongEnabledAxes(Vector2 v) const { return {mHorizontal ? v.x : 0.0f, mVertical ? v.y : 0.0f}; }
    /// Pulls the content back inside its limits; returns the correction made, in viewport space.
    Vector2 Clamp();
    void ReportIfMoved();
    const GameObject& ViewportObject() const;

    Vector2 mVelocity;
    Vector2 mFrameDrag;  ///< viewport units dragged since the last tick
    Vector2 mLastReported{-1.0f, -1.0f};
    bool mDragging = false;
};

}  // namespace platform::ui
