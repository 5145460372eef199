// The UI's part of the frame: the canvases in drawing order, the walk over every visible element that
// the renderer and the input router share, layouts and scrolling.
#pragma once

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/core/World.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class Canvas;
class ContentSizeFitter;
class Graphic;
class LayoutGroup;
class ScrollRect;
class WorldProjector;
struct UiFrame;

/// One visible element as the walk meets it, with everything its ancestors decide already folded in.
struct UiElement {
    GameObject* object = nullptr;
    Canvas* canvas = nullptr;          ///< the root canvas
    const Graphic* graphic = nullptr;  ///< the object's first enabled Image or Text, if any
    Vector2 size;                      ///< canvas units of the element's rect
    Affine2 toScreen;                  ///< own rect space to window pixels
    float alpha = 1.0f;          ///< 0..1: canvas groups above, and a disabled button's fade, multiplied
    bool blocksRaycasts = true;  ///< no canvas group above lets taps through
    bool interactable = true;    ///< no canvas group above switches interaction off
    bool clipped = false;        ///< a mask above limits the element to `clip`
    UiRect clip;                 ///< window pixels, when clipped
    Vector2 pressOffset;  ///< window pixels: pressed buttons above push their subtree down (drawing only)
    Color tint;           ///< multiplies the own graphic's colour: the state colour of its button
    int depth = 0;        ///< 0 for the canvas object
};

class UiSystem : public WorldSystem {
  public:
    static constexpr SystemSlot SLOT = SystemSlot::Layout;
    explicit UiSystem(World& world);

    /// LateUpdate: layouts, then scroll inertia and clamping, after every component moved things.
    void OnPhase(Phase phase, World& world) override;

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void AddLayoutGroup(LayoutGroup& group);
    void RemoveLayoutGroup(LayoutGroup& group);
    void AddFitter(ContentSizeFitter& fitter);
    void RemoveFitter(ContentSizeFitter& fitter);
    void AddScrollRect(ScrollRect& scroll);
    void RemoveScrollRect(ScrollRect& scroll);

    /// Root canvases in drawing order: world canvases below overlay ones, each kind by sort order, then
    /// by the order in which they were enabled.
    const std::vector<Canvas*>& CanvasesInDrawOrder();
    /// Every active element of every root canvas in drawing order: a parent before its children, later
    /// siblings above earlier ones. Elements of world canvases that cannot be projected are left out.
    void VisitElements(Vector2 screenSize, const std::function<void(const UiElement&)>& visit);
    /// Sizes fitted content (deepest first), then places the children of every layout group (outermost
    /// first). Runs every frame; the input router also runs it before it looks for what a tap hits.
    void ApplyLayouts();

    /// Replaces the main camera for world-to-screen placement and world canvases; null restores it.
    void SetWorldProjector(std::shared_ptr<const WorldProjector> projector);
    const WorldProjector* Projector() const { return mProjector.get(); }

  private:
    struct Walk;
    void VisitTree(GameObject& object, const UiElement& parent, const UiFrame& parentFrame, Walk& walk);
    void TickScrolls(float unscaledSeconds);

    World& mWorld;
    std::vector<Canvas*> mCanvases;  ///< in the order they were enabled
    std::vector<Canvas*> mDrawOrder;
    std::vector<LayoutGroup*> mGroups;
    std::vector<ContentSizeFitter*> mFitters;
    std::vector<ScrollRect*> mScrolls;
    std::vector<ScrollRect*> mScrollTicks;  ///< the scroll views of this frame's tick, reused
    // Scratch lists reused every frame, so that sorting allocates nothing: (key, registration, item).
    std::vector<std::tuple<long long, std::size_t, Canvas*>> mCanvasOrder;
    std::vector<std::tuple<int, std::size_t, LayoutGroup*>> mGroupOrder;
    std::vector<std::tuple<int, std::size_t, ContentSizeFitter*>> mFitterOrder;
    std::shared_ptr<const WorldProjector> mProjector;
};

}  // namespace platform::ui
