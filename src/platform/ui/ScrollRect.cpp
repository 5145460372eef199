// Scroll views: dragging, clamping to the viewport, gliding and the normalized position.
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"

namespace platform::ui {
namespace {

/// Below this glide speed (canvas units per second) the content stops.
constexpr float REST_SPEED = 1.0f;
/// How fast the measured drag speed follows the pointer: a tenth of a second to catch up.
constexpr float VELOCITY_FOLLOW_RATE = 10.0f;

}  // namespace

// Lists the settings alone; velocity, drag state and the last reported position are running state
// and stay out.
void ScrollRect::Describe(FieldSet<ScrollRect>& f) {
    f.Field("mContent", &ScrollRect::mContent)
        .Field("mViewport", &ScrollRect::mViewport)
        .Field("mHorizontal", &ScrollRect::mHorizontal)
        .Field("mVertical", &ScrollRect::mVertical)
        .Field("mInertia", &ScrollRect::mInertia)
        .Field("mDecelerationRate", &ScrollRect::mDecelerationRate);
}

const GameObject& ScrollRect::ViewportObject() const {
    const RectTransform* viewport = mViewport.Get();
    return viewport ? viewport->GetGameObject() : GetGameObject();
}

// Measures content and viewport in one space by going through the canvas: content to canvas, then
// canvas to view. It fails without content, when the content has no parent, or when a zero scale
// leaves a map without an inverse; callers then leave the content where it is.
bool ScrollRect::Place(Placement& out) const {
    const RectTransform* content = mContent.Get();
    if (!content || !content->GetTransform().Parent()) return false;
    const Vector2 screenSize = Screen::Size();
    const UiFrame view = FrameOf(ViewportObject(), screenSize);
    const UiFrame inner = FrameOf(content->GetGameObject(), screenSize);
    const UiFrame holder = FrameOf(content->GetTransform().Parent()->GetGameObject(), screenSize);
    const auto canvasToView = view.toCanvas.Inverse();
    const auto canvasToHolder = holder.toCanvas.Inverse();
    if (!canvasToView || !canvasToHolder) return false;
    out.content = (*canvasToView * inner.toCanvas).Bounds({0.0f, 0.0f, inner.size.x, inner.size.y});
    out.viewSize = view.size;
    out.viewToContentParent = *canvasToHolder * view.toCanvas;
    return true;
}

void ScrollRect::MoveContent(Vector2 viewOffset, const Placement& placement) {
    RectTransform* content = mContent.Get();
    if (!content || (viewOffset.x == 0.0f && viewOffset.y == 0.0f)) return;
    // The anchored position is in the space of the content's parent, so the offset is converted
    // first, as a vector without translation. If the parent is scaled by 2 relative to the view,
    // 10 view units become 5. The placement is not updated, so it is out of date after this call.
    content->mAnchoredPosition =
        content->mAnchoredPosition + placement.viewToContentParent.ApplyVector(viewOffset);
}

Vector2 ScrollRect::Clamp() {
    Placement p;
    if (!Place(p)) return {};
    const UiRect& b = p.content;
    Vector2 fix;
    if (mHorizontal) {
        // Content that fits is pinned to the left edge. Wider content moves just to close a gap:
        // 300 wide in a view of 100, x = 20 gives -20, and x = -250 (right edge at 50) gives +50.
        if (b.width <= p.viewSize.x || b.x > 0.0f) {
            fix.x = -b.x;
        } else if (b.XMax() < p.viewSize.x) {
            fix.x = p.viewSize.x - b.XMax();
        }
    }
    if (mVertical) {
        // The mirror of the horizontal case, since y grows upward and the resting edge is the top,
        // YMax.
        if (b.height <= p.viewSize.y || b.YMax() < p.viewSize.y) {
            fix.y = p.viewSize.y - b.YMax();
        } else if (b.y > 0.0f) {
            fix.y = -b.y;
        }
    }
    MoveContent(fix, p);
    return fix;
}

Vector2 ScrollRect::NormalizedPosition() const {
    Placement p;
    if (!Place(p)) return {0.0f, 1.0f};
    const UiRect& b = p.content;
    Vector2 n{0.0f, 1.0f};
    if (b.width > p.viewSize.x) n.x = std::clamp(-b.x / (b.width - p.viewSize.x), 0.0f, 1.0f);
    // At the top end the content's bottom lies below the view by the whole excess. Height 300 in a
    // view of 100: y = -200 gives 1, y = -50 gives 0.25. The size test also keeps the divisor
    // above zero.
    if (b.height > p.viewSize.y) n.y = std::clamp(-b.y / (b.height - p.viewSize.y), 0.0f, 1.0f);
    return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    Placement p;
    if (!Place(p)) return;
    const UiRect& b = p.content;
    Vector2 offset;
    // Inverts NormalizedPosition(): position 0.25 with an excess of 200 wants the left edge at
    // -50, and subtracting b.x leaves the distance to go. An axis on which the content fits is not
    // moved.
    if (b.width > p.viewSize.x)
        offset.x = -std::clamp(position.x, 0.0f, 1.0f) * (b.width - p.viewSize.x) - b.x;
    if (b.height > p.viewSize.y)
        offset.y = -std::clamp(position.y, 0.0f, 1.0f) * (b.height - p.viewSize.y) - b.y;
    MoveContent(offset, p);
    // A glide still running would carry the content away from the position just set.
    mVelocity = {};
    ReportIfMoved();
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    (void)e;
    mDragging = true;
    mVelocity = {};
    mFrameDrag = {};
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    Placement p;
    if (!mDragging || !Place(p)) return;
    const Vector2 screenSize = Screen::Size();
    const auto viewToScreen = ScreenMatrix(FrameOf(ViewportObject(), screenSize), screenSize);
    const auto screenToView = viewToScreen ? viewToScreen->Inverse() : std::nullopt;
    if (!screenToView) return;
    // The inverse map scales pixels to view units and turns y around: at 2 pixels per unit on an
    // unturned overlay, a delta of (0, -20) becomes (0, 10).
    const Vector2 moved = AlongEnabledAxes(screenToView->ApplyVector(e.delta));
    MoveContent(moved, p);
    // Adding the correction leaves the distance really travelled: 30 dragged with 20 pulled back
    // counts as 10, so pushing against an edge builds up no glide speed.
    mFrameDrag = mFrameDrag + moved + Clamp();
    ReportIfMoved();
}

void ScrollRect::OnEndDrag(const PointerEventData& e) {
    (void)e;
    // The velocity is kept, since Tick() starts the glide from it.
    mDragging = false;
}

void ScrollRect::Tick(float unscaledSeconds) {
    // A zero time step skips the motion, which would divide by zero, but clamping and reporting
    // still run.
    if (unscaledSeconds > 0.0f) {
        if (mDragging) {
            const Vector2 measured = mFrameDrag / unscaledSeconds;
            // At 0.02 s the factor is 0.2, so a measured speed of 500 lifts a velocity of 0 to
            // 100. The cap at 1 keeps a long frame from overshooting the measured speed.
            const float follow = std::min(1.0f, unscaledSeconds * VELOCITY_FOLLOW_RATE);
            mVelocity = mVelocity + (measured - mVelocity) * follow;
            mFrameDrag = {};
        } else if (mInertia && (mVelocity.x != 0.0f || mVelocity.y != 0.0f)) {
            // The power makes the slowdown independent of the frame rate: a rate of 0.135 leaves
            // about 0.37 of the speed after half a second, however many ticks that took.
            mVelocity = mVelocity * std::pow(std::clamp(mDecelerationRate, 0.0f, 1.0f), unscaledSeconds);
            if (mVelocity.Magnitude() < REST_SPEED) mVelocity = {};
            Placement p;
            if (Place(p)) MoveContent(AlongEnabledAxes(mVelocity * unscaledSeconds), p);
        } else if (!mInertia) {
            mVelocity = {};
        }
    }
    // Runs even when nothing glides, because a layout may have resized the content or the view
    // since the last tick.
    const Vector2 fix = Clamp();
    if (!mDragging) {
        if (fix.x != 0.0f) mVelocity.x = 0.0f;
        if (fix.y != 0.0f) mVelocity.y = 0.0f;
    }
    ReportIfMoved();
}

void ScrollRect::ReportIfMoved() {
    const Vector2 now = NormalizedPosition();
    if (now == mLastReported) return;
    // Stored before the event fires, so a listener that sets the same position again ends at the
    // comparison above instead of recursing.
    mLastReported = now;
    onValueChanged.Invoke(now);
}

void ScrollRect::OnEnable() {
    // Taking the present position as already reported keeps enabling from firing the event by
    // itself.
    mLastReported = NormalizedPosition();
    GetWorld().System<UiSystem>().AddScrollRect(*this);
}

void ScrollRect::OnDisable() {
    mDragging = false;
    mVelocity = {};
    if (auto* ui = GetWorld().FindSystem<UiSystem>()) ui->RemoveScrollRect(*this);
}

}  // namespace platform::ui
