// Canvases (the scaled 1080 × 1920 layout on the window, or a panel in the 3D world), canvas groups
// and masks.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

enum class RenderMode {
    ScreenSpaceOverlay,  ///< drawn over the field, scaled from the reference resolution to the window
    WorldSpace           ///< a panel placed in the 3D world by its transform, seen through the camera
};

inline std::span<const EnumName<RenderMode>> EnumNames(RenderMode) {
    static constexpr std::array<EnumName<RenderMode>, 2> NAMES{
        {{RenderMode::ScreenSpaceOverlay, "screenOverlay"}, {RenderMode::WorldSpace, "worldSpace"}}};
    return NAMES;
}

/// Projects world points to screen pixels (top-left origin, y down); none when the point is behind the
/// camera. Without one installed on the world's UiSystem, the world's main camera projects.
class WorldProjector {
  public:
    virtual ~WorldProjector() = default;
    virtual std::optional<Vector2> WorldToScreen(Vector3 world) const = 0;
};

}  // namespace platform::ui

namespace platform {
template <>
struct FieldCodec<ui::RenderMode> : ui::NamedEnumCodec<ui::RenderMode> {};
}  // namespace platform

namespace platform::ui {

/// The root of a UI tree. An overlay canvas covers the window: its rect space is the reference layout
/// scaled to the window, so with the default width match a 540 × 960 window shows the whole 1080 × 1920
/// canvas at half scale. A canvas below another canvas is an ordinary element of that canvas.
class Canvas : public Component {
  public:
    Vector2 mReferenceResolution{1080.0f, 1920.0f};  ///< canvas units the screens are authored for
    float mMatchWidthOrHeight =
        0.0f;            ///< 0 fits the reference width, 1 the height; between blends (log scale)
    int mSortOrder = 0;  ///< higher canvases draw above lower ones and take taps first
    RenderMode mRenderMode = RenderMode::ScreenSpaceOverlay;
    /// An overlay canvas on a window wider than the reference's shape keeps that shape: it fills the
    /// window's height in a centred column, and what is beside the column shows the world behind.
    bool mKeepAspect = false;

    /// Window pixels an overlay canvas covers: the whole window, or the centred column (mKeepAspect).
    UiRect ContentArea(Vector2 screenSize) const;
    /// Pixels per canvas unit of an overlay canvas on a window of that size.
    float ScaleFactor(Vector2 screenSize) const;
    /// Canvas units: the window divided by the scale factor; for a world canvas, its rect's size.
    Vector2 Size(Vector2 screenSize) const;
    /// Canvas rect space to window pixels, for an overlay canvas.
    Affine2 OverlayToScreen(Vector2 screenSize) const;
    /// A point of canvas rect space in window pixels; a world canvas goes through the camera (none
    /// without one, or behind it).
    std::optional<Vector2> CanvasToScreen(Vector2 canvasPoint, Vector2 screenSize) const;
    /// Window pixels to canvas rect space, for an overlay canvas.
    Vector2 ScreenToCanvas(Vector2 screenPoint, Vector2 screenSize) const;
    /// A point of a world canvas's rect space in the world: the rect lies in the object's local x-y
    /// plane, its pivot at the object's position.
    Vector3 CanvasToWorld(Vector2 canvasPoint) const;
    /// No canvas above this one.
    bool IsRoot() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(FieldSet<Canvas>& f) {
        f.Field("mReferenceResolution", &Canvas::mReferenceResolution)
            .Field("mMatchWidthOrHeight", &Canvas::mMatchWidthOrHeight)
            .Field("mSortOrder", &Canvas::mSortOrder)
            .Field("mRenderMode", &Canvas::mRenderMode)
            .Field("mKeepAspect", &Canvas::mKeepAspect);
    }
};

/// Fades a subtree and switches its taps off without touching the children.
class CanvasGroup : public Component {
  public:
    float mAlpha = 1.0f;          ///< 0..1, multiplies the alpha of everything below
    bool mInteractable = true;    ///< false shows the buttons below as disabled and ignores them
    bool mBlocksRaycasts = true;  ///< false lets taps pass through the whole subtree

    /// Every enabled group from the object up to its root allows interaction.
    static bool AllowsInteraction(const GameObject& object);

    static void Describe(FieldSet<CanvasGroup>& f) {
        f.Field("mAlpha", &CanvasGroup::mAlpha)
            .Field("mInteractable", &CanvasGroup::mInteractable)
            .Field("mBlocksRaycasts", &CanvasGroup::mBlocksRaycasts);
    }
};

/// Clips the children to this element's rectangle (its screen bounds), for drawing and for taps: a
/// scrolled-away list entry can be neither seen nor pressed.
class Mask : public Component {
  public:
    bool mShowMaskGraphic = true;  ///< false keeps the mask's own image invisible (it still takes taps)

    static void Describe(FieldSet<Mask>& f) { f.Field("mShowMaskGraphic", &Mask::mShowMaskGraphic); }
};

}  // namespace platform::ui
