// Rect transforms: rectangles from anchors, and the maps from rect spaces to canvases and the window.
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"

namespace platform::ui {
namespace {

/// The turn of a UI element: its rotation seen in the x-y plane, counter-clockwise in degrees.
float PlanarDegrees(Quaternion rotation) {
    // The angle is read off the turned x axis: a quarter turn about z takes (1, 0) to (0, 1), and
    // atan2(1, 0) gives 90.
    const Vector3 right = rotation * Vector3::Right();
    return std::atan2(right.y, right.x) * RAD2DEG;
}

}  // namespace

// Finds the point that mAnchoredPosition counts from: it lies at the pivot's fraction of the
// anchors' span. With anchors 0 and 1, pivot 0.5 and a parent 200 wide it is at x = 100; when the
// anchors meet, the span is zero and the pivot has no influence.
Vector2 RectTransform::AnchorReference(Vector2 parentSize) const {
    const Vector2 lo{mAnchorMin.x * parentSize.x, mAnchorMin.y * parentSize.y};
    const Vector2 span{(mAnchorMax.x - mAnchorMin.x) * parentSize.x,
                       (mAnchorMax.y - mAnchorMin.y) * parentSize.y};
    return {lo.x + span.x * mPivot.x, lo.y + span.y * mPivot.y};
}

// Adds the size delta to the anchors' span, places the pivot, then steps back from the pivot to
// the lower-left corner. Parent width 400, anchors 0.25 and 0.75, delta 20, pivot 0.5, position
// 10: the size is 200 + 20 = 220, the pivot is at 200 + 10 = 210 and the left edge at 210 - 110 =
// 100.
UiRect RectTransform::Rect(Vector2 parentSize) const {
    const Vector2 span{(mAnchorMax.x - mAnchorMin.x) * parentSize.x,
                       (mAnchorMax.y - mAnchorMin.y) * parentSize.y};
    // A negative mSizeDelta insets the element: -40 on a span of 400 leaves 360.
    const Vector2 size = span + mSizeDelta;
    const Vector2 pivot = AnchorReference(parentSize) + mAnchoredPosition;
    return {pivot.x - size.x * mPivot.x, pivot.y - size.y * mPivot.y, size.x, size.y};
}

UiRect RectTransform::Rect() const {
    return Rect(ParentSize());
}

Vector2 RectTransform::ParentSize() const {
    const Transform* parent = GetTransform().Parent();
    // With a zero parent size the anchors add nothing, so Rect() then depends on position, size
    // delta and pivot alone.
    if (!parent) return {};
    return FrameOf(parent->GetGameObject(), Screen::Size()).size;
}

Affine2 RectTransform::LocalToParent(Vector2 parentSize) const {
    const UiRect r = Rect(parentSize);
    const Vector2 pivotLocal{r.width * mPivot.x, r.height * mPivot.y};
    const Vector2 pivotInParent{r.x + pivotLocal.x, r.y + pivotLocal.y};
    const Vector3 scale = GetTransform().LocalScale();
    const Affine2 turn = Affine2::Rotate(PlanarDegrees(GetTransform().LocalRotation()));
    // Applied from right to left: the pivot goes to the origin, scale and turn act there, then the
    // pivot goes to its place in the parent. In another order, scale or rotation would also shift
    // the pivot.
    return Affine2::Translate(pivotInParent) * turn * Affine2::Scale({scale.x, scale.y}) *
           Affine2::Translate(pivotLocal * -1.0f);
}

UiRect RectTransform::ScreenRect(Vector2 screenSize) const {
    const UiFrame frame = FrameOf(GetGameObject(), screenSize);
    const auto toScreen = ScreenMatrix(frame, screenSize);
    if (!toScreen) return {};
    return toScreen->Bounds({0.0f, 0.0f, frame.size.x, frame.size.y});
}

std::optional<Vector2> RectTransform::ScreenPivot(Vector2 screenSize) const {
    const UiFrame frame = FrameOf(GetGameObject(), screenSize);
    const auto toScreen = ScreenMatrix(frame, screenSize);
    if (!toScreen) return std::nullopt;
    return toScreen->Apply({frame.size.x * mPivot.x, frame.size.y * mPivot.y});
}

// Solves Rect() backwards, so the same parent size gives the same rectangle again. With anchors
// 0.25 and 0.75 in a width of 400, a rect at x 100 and 220 wide yields delta 20 and position 210 -
// 200 = 10. If the anchors are apart, a later change of the parent's size still resizes the
// element.
void RectTransform::SetRectInParent(const UiRect& rect, Vector2 parentSize) {
    const Vector2 span{(mAnchorMax.x - mAnchorMin.x) * parentSize.x,
                       (mAnchorMax.y - mAnchorMin.y) * parentSize.y};
    mSizeDelta = rect.Size() - span;
    const Vector2 pivot{rect.x + rect.width * mPivot.x, rect.y + rect.height * mPivot.y};
    mAnchoredPosition = pivot - AnchorReference(parentSize);
}

void RectTransform::SetSizeInParent(Vector2 size, Vector2 parentSize) {
    const Vector2 span{(mAnchorMax.x - mAnchorMin.x) * parentSize.x,
                       (mAnchorMax.y - mAnchorMin.y) * parentSize.y};
    // The position stays as it is, so the edges move around the pivot: from 100 to 140 wide at
    // pivot 0.5, each side moves by 20.
    mSizeDelta = size - span;
}

// mAnchoredPosition is kept, so an offset set earlier now counts from the new anchor.
void RectTransform::SetAnchorPoint(Vector2 anchor, Vector2 size) {
    mAnchorMin = anchor;
    mAnchorMax = anchor;
    mSizeDelta = size;
}

// Works for every pivot, because the reference point and the pivot then fall on the same fraction
// of the parent. Scale and rotation are left alone.
void RectTransform::Stretch() {
    mAnchorMin = {0.0f, 0.0f};
    mAnchorMax = {1.0f, 1.0f};
    mAnchoredPosition = {};
    mSizeDelta = {};
}

// Climbs to the root by recursion and composes the maps on the way back. Nothing is cached, so a
// changed anchor, scale or parent shows in the next call, at a cost that grows with the depth.
UiFrame FrameOf(const GameObject& object, Vector2 screenSize) {
    const Transform* parentTransform = object.GetTransform().Parent();
    if (!parentTransform) {
        UiFrame root;
        // The canvas is asked first, so a RectTransform on the same root object does not affect
        // the frame.
        if (auto* canvas = object.GetComponent<Canvas>()) {
            root.canvas = canvas;
            root.size = canvas->Size(screenSize);
        } else if (auto* rect = object.GetComponent<RectTransform>()) {
            root.size = rect->Rect({}).Size();
            root.toCanvas = rect->LocalToParent({});
        }
        return root;
    }
    const UiFrame parent = FrameOf(parentTransform->GetGameObject(), screenSize);
    // Under an object that already has a canvas this is skipped: a nested Canvas is placed like an
    // ordinary element, and the outer one stays the frame's canvas.
    if (!parent.canvas) {
        // A canvas below objects that are no UI starts its own tree there.
        if (auto* canvas = object.GetComponent<Canvas>()) return {canvas, canvas->Size(screenSize), {}};
    }
    auto* rect = object.GetComponent<RectTransform>();
    if (!rect) return parent;
    return {parent.canvas, rect->Rect(parent.size).Size(),
            parent.toCanvas * rect->LocalToParent(parent.size)};
}

std::optional<Affine2> ScreenMatrix(const UiFrame& frame, Vector2 screenSize) {
    if (!frame.canvas) return std::nullopt;
    if (frame.canvas->mRenderMode == RenderMode::ScreenSpaceOverlay) {
        return frame.canvas->OverlayToScreen(screenSize) * frame.toCanvas;
    }
    // A degenerate side still needs a direction to fit: take one canvas unit.
    const float w = frame.size.x != 0.0f ? frame.size.x : 1.0f;
    const float h = frame.size.y != 0.0f ? frame.size.y : 1.0f;
    // From here on the canvas is projected point by point: the rect's origin and one corner along
    // each side give the three points that fix an affine map.
    const auto origin = frame.canvas->CanvasToScreen(frame.toCanvas.Apply({0.0f, 0.0f}), screenSize);
    const auto alongX = frame.canvas->CanvasToScreen(frame.toCanvas.Apply({w, 0.0f}), screenSize);
    const auto alongY = frame.canvas->CanvasToScreen(frame.toCanvas.Apply({0.0f, h}), screenSize);
    if (!origin || !alongX || !alongY) return std::nullopt;
    // Dividing by the side's length gives pixels per canvas unit: if 200 units span x = 100 to
    // 500, ex.x is 2.
    const Vector2 ex = (*alongX - *origin) / w;
    const Vector2 ey = (*alongY - *origin) / h;
    return Affine2{ex.x, ex.y, ey.x, ey.y, origin->x, origin->y};
}

std::optional<Vector2> ScreenToLocal(const GameObject& object, Vector2 screenPoint, Vector2 screenSize) {
    const auto toScreen = ScreenMatrix(FrameOf(object, screenSize), screenSize);
    if (!toScreen) return std::nullopt;
    // There is no inverse when the element or an ancestor is scaled to zero on an axis. A point
    // outside the rectangle still gets coordinates, below zero or beyond the size.
    const auto toLocal = toScreen->Inverse();
    if (!toLocal) return std::nullopt;
    return toLocal->Apply(screenPoint);
}

std::optional<Vector2> WorldToScreenPoint(World& world, Vector3 worldPoint, Vector2 screenSize) {
    const UiSystem* ui = world.FindSystem<UiSystem>();
    // The projector is not given screenSize, so its answer has to be in pixels of that same window
    // already.
    if (ui && ui->Projector()) return ui->Projector()->WorldToScreen(worldPoint);
    const Camera* camera = Camera::Main(world);
    if (!camera) return std::nullopt;
    const Vector3 screen = camera->WorldToScreenPoint(worldPoint, screenSize);
    // Written as a negated comparison so that a NaN depth is rejected too.
    if (!(screen.z > 0.0f)) return std::nullopt;  // beside or behind the camera
    return Vector2{screen.x, screen.y};
}

bool PlaceAtWorldPoint(RectTransform& element, Vector3 worldPoint, Vector2 screenSize, Vector2 offset) {
    const auto screenPoint = WorldToScreenPoint(element.GetWorld(), worldPoint, screenSize);
    const Transform* parent = element.GetTransform().Parent();
    if (!screenPoint || !parent) return false;
    const UiFrame parentFrame = FrameOf(parent->GetGameObject(), screenSize);
    const auto inParent = ScreenToLocal(parent->GetGameObject(), *screenPoint, screenSize);
    if (!inParent) return false;
    const UiRect current = element.Rect(parentFrame.size);
    const Vector2 pivotNow{current.x + current.width * element.mPivot.x,
                           current.y + current.height * element.mPivot.y};
    // Shifting by the difference between target and present pivot avoids solving for the anchors:
    // position 10, pivot at 50, target 80 and offset 5 give 10 + 35 = 45. All terms are in the
    // parent's rect space.
    element.mAnchoredPosition = element.mAnchoredPosition + (*inParent + offset - pivotNow);
    return true;
}

}  // namespace platform::ui
