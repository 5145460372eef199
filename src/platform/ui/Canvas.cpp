// Canvases, canvas groups and masks.
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace platform::ui {

// Converts between canvas units, window pixels and world points, and registers canvases with the
// UiSystem while they are enabled. For overlay canvases everything rests on ContentArea, the part
// of the window used, and ScaleFactor, the pixels per unit within it; Size and both conversions
// combine the two, so they agree with each other. World canvases take their size and pivot from
// the RectTransform instead. CanvasGroup's check walks up the parents of an object.
UiRect Canvas::ContentArea(Vector2 screenSize) const {
    const UiRect whole{0.0f, 0.0f, screenSize.x, screenSize.y};
    if (!mKeepAspect || !(mReferenceResolution.x > 0.0f) || !(mReferenceResolution.y > 0.0f)) return whole;
    // A 1920 × 1080 window with a 1080 × 1920 reference gives a column 607.5 wide, starting at x =
    // 656.25. A window no wider than the reference's shape is used whole.
    const float width = screenSize.y * mReferenceResolution.x / mReferenceResolution.y;
    if (!(width < screenSize.x)) return whole;
    return {(screenSize.x - width) * 0.5f, 0.0f, width, screenSize.y};
}

float Canvas::ScaleFactor(Vector2 windowSize) const {
    const UiRect area = ContentArea(windowSize);
    const Vector2 screenSize{area.width, area.height};
    // Written as "not greater than" so that NaN is caught too; the fallback of 1 keeps the
    // logarithms finite and the callers' divisions away from zero.
    if (!(mReferenceResolution.x > 0.0f) || !(mReferenceResolution.y > 0.0f)) return 1.0f;
    if (!(screenSize.x > 0.0f) || !(screenSize.y > 0.0f)) return 1.0f;
    // Blending on a log scale keeps the result the same whichever way the window is off the reference.
    const float logWidth = std::log2(screenSize.x / mReferenceResolution.x);
    const float logHeight = std::log2(screenSize.y / mReferenceResolution.y);
    const float match = std::clamp(mMatchWidthOrHeight, 0.0f, 1.0f);
    // At match 0.5, a window twice as wide and half as high as the reference has logs 1 and -1,
    // which blend to 0 and give a scale of 1.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vector2 Canvas::Size(Vector2 screenSize) const {
    if (mRenderMode == RenderMode::WorldSpace) {
        const auto* rect = GetGameObject().GetComponent<RectTransform>();
        return rect ? rect->mSizeDelta : Vector2{};
    }
    const UiRect area = ContentArea(screenSize);
    return Vector2{area.width, area.height} / ScaleFactor(screenSize);
}

Affine2 Canvas::OverlayToScreen(Vector2 screenSize) const {
    const float s = ScaleFactor(screenSize);
    const UiRect area = ContentArea(screenSize);
    // The negative scale flips y: canvas points count up from the bottom, pixels down from the
    // top. Canvas (0, 0) lands on the bottom left corner of the content area.
    return {s, 0.0f, 0.0f, -s, area.x, area.YMax()};
}

std::optional<Vector2> Canvas::CanvasToScreen(Vector2 canvasPoint, Vector2 screenSize) const {
    if (mRenderMode == RenderMode::ScreenSpaceOverlay) return OverlayToScreen(screenSize).Apply(canvasPoint);
    return WorldToScreenPoint(GetWorld(), CanvasToWorld(canvasPoint), screenSize);
}

Vector2 Canvas::ScreenToCanvas(Vector2 screenPoint, Vector2 screenSize) const {
    // The exact reverse of OverlayToScreen; a change to one needs the same change in the other.
    const float s = ScaleFactor(screenSize);
    const UiRect area = ContentArea(screenSize);
    return {(screenPoint.x - area.x) / s, (area.YMax() - screenPoint.y) / s};
}

Vector3 Canvas::CanvasToWorld(Vector2 canvasPoint) const {
    const auto* rect = GetGameObject().GetComponent<RectTransform>();
    const Vector2 size = rect ? rect->mSizeDelta : Vector2{};
    const Vector2 pivot = rect ? rect->mPivot : Vector2{0.5f, 0.5f};
    // Moves the origin from the rect's corner to its pivot: for size 200 × 100 and a centred
    // pivot, point (200, 100) becomes (100, 50).
    const Vector3 local{canvasPoint.x - size.x * pivot.x, canvasPoint.y - size.y * pivot.y, 0.0f};
    return GetTransform().TransformPoint(local);
}

bool Canvas::IsRoot() const {
    // Starts at the parent, so the canvas does not find itself.
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        if (t->GetGameObject().GetComponent<Canvas>()) return false;
    }
    return true;
}

void Canvas::OnEnable() {
    GetWorld().System<UiSystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
    if (auto* ui = GetWorld().FindSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o;) {
        for (const auto& component : o->Components()) {
            const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            // One live group that forbids it is enough, however near groups are set; an object
            // with no group above it is allowed.
            if (group && IsLive(*group) && !group->mInteractable) return false;
        }
        const Transform* parent = o->GetTransform().Parent();
        o = parent ? &parent->GetGameObject() : nullptr;
    }
    return true;
}

}  // namespace platform::ui
