// The UI's part of the frame: canvases in drawing order, the element walk, layouts and scrolling.
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

namespace platform::ui {
namespace {

// Counts ancestors, so an object without a parent has depth 0. ApplyLayouts sorts by this.
int Depth(const Component& component) {
    int depth = 0;
    for (const Transform* t = component.GetTransform().Parent(); t; t = t->Parent()) ++depth;
    return depth;
}

// Takes the first match in component order, passing over those that are not live; null when none
// is left.
template <class T>
T* FirstEnabled(const GameObject& object) {
    for (const auto& component : object.Components()) {
        auto* typed = dynamic_cast<T*>(component.get());
        if (typed && IsLive(*typed)) return typed;
    }
    return nullptr;
}

// Resolves the child's rect against the parent's size and chains its matrix onto the parent's. A
// child without a RectTransform shares the parent's frame, so its own children are laid out as if
// it were not there.
UiFrame ChildFrame(const UiFrame& parent, const GameObject& child) {
    auto* rect = child.GetComponent<RectTransform>();
    if (!rect) return parent;
    return {parent.canvas, rect->Rect(parent.size).Size(),
            parent.toCanvas * rect->LocalToParent(parent.size)};
}

template <class T>
void Remove(std::vector<T*>& list, T& item) {
    std::erase(list, &item);
}

// Adding an item again keeps its first place, which later breaks ties in sorting, and prevents it
// from being handled twice a frame.
template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

}  // namespace

// What stays the same through one walk. `visit` is a reference to the caller's function, so a Walk
// must not outlive VisitElements.
struct UiSystem::Walk {
    Vector2 screenSize;
    const std::function<void(const UiElement&)>& visit;
};

UiSystem::UiSystem(World& world) : mWorld(world) {}

void UiSystem::OnPhase(Phase phase, World& world) {
    if (phase != Phase::LateUpdate) return;
    // Layouts run first so that scrolling works with this frame's sizes and positions.
    ApplyLayouts();
    TickScrolls(world.GetTime().UnscaledDeltaTime());
}

void UiSystem::AddCanvas(Canvas& canvas) {
    AddOnce(mCanvases, canvas);
}
void UiSystem::RemoveCanvas(Canvas& canvas) {
    Remove(mCanvases, canvas);
}
void UiSystem::AddLayoutGroup(LayoutGroup& group) {
    AddOnce(mGroups, group);
}
void UiSystem::RemoveLayoutGroup(LayoutGroup& group) {
    Remove(mGroups, group);
}
void UiSystem::AddFitter(ContentSizeFitter& fitter) {
    AddOnce(mFitters, fitter);
}
void UiSystem::RemoveFitter(ContentSizeFitter& fitter) {
    Remove(mFitters, fitter);
}
void UiSystem::AddScrollRect(ScrollRect& scroll) {
    AddOnce(mScrolls, scroll);
}
void UiSystem::RemoveScrollRect(ScrollRect& scroll) {
    Remove(mScrolls, scroll);
}

void UiSystem::SetWorldProjector(std::shared_ptr<const WorldProjector> projector) {
    mProjector = std::move(projector);
}

// The returned list is rebuilt by the next call. VisitElements iterates over it, so a visitor must
// not call this.
const std::vector<Canvas*>& UiSystem::CanvasesInDrawOrder() {
    // Overlay canvases lie over the field, whatever their sort order says.
    mCanvasOrder.clear();
    for (std::size_t i = 0; i < mCanvases.size(); ++i) {
        Canvas* canvas = mCanvases[i];
        if (!canvas->IsActiveAndEnabled() || !canvas->IsRoot()) continue;
        const bool overlay = canvas->mRenderMode == RenderMode::ScreenSpaceOverlay;
        // The overlay bonus of 2^32 exceeds the whole span of 32-bit sort orders: an overlay at −5
        // gets 4294967291 and still sorts above a world canvas at 1000.
        const long long key = (overlay ? (1LL << 32) : 0LL) + static_cast<long long>(canvas->mSortOrder);
        mCanvasOrder.emplace_back(key, i, canvas);
    }
    // The index is unique, so equal keys fall back to registration order and the pointers never
    // decide.
    std::sort(mCanvasOrder.begin(), mCanvasOrder.end());
    mDrawOrder.clear();
    for (const auto& entry : mCanvasOrder) mDrawOrder.push_back(std::get<2>(entry));
    return mDrawOrder;
}

void UiSystem::VisitElements(Vector2 screenSize, const std::function<void(const UiElement&)>& visit) {
    Walk walk{screenSize, visit};
    for (Canvas* canvas : CanvasesInDrawOrder()) {
        GameObject& root = canvas->GetGameObject();
        VisitTree(root, UiElement{}, FrameOf(root, screenSize), walk);
    }
}

// Carries two things down the tree: `inherited` holds the effects gathered from ancestors, `frame`
// the object's own size and placement.
void UiSystem::VisitTree(GameObject& object, const UiElement& inherited, const UiFrame& frame, Walk& walk) {
    const auto toScreen = ScreenMatrix(frame, walk.screenSize);
    // Without a screen matrix the object is dropped together with its subtree.
    if (!toScreen) return;
    UiElement e = inherited;
    e.object = &object;
    e.canvas = frame.canvas;
    e.size = frame.size;
    e.toScreen = *toScreen;
    e.graphic = FirstEnabled<const Graphic>(object);
    // Unlike alpha and press offset, the tint is not inherited: a button colours its own graphic,
    // not its children's.
    e.tint = Color{};
    if (const auto* group = FirstEnabled<const CanvasGroup>(object)) {
        // Groups multiply, so 0.5 inside 0.5 leaves 0.25. The flags can only be switched off on
        // the way down, never back on.
        e.alpha *= group->mAlpha;
        e.blocksRaycasts = e.blocksRaycasts && group->mBlocksRaycasts;
        e.interactable = e.interactable && group->mInteractable;
    }
    if (const auto* selectable = FirstEnabled<const Selectable>(object)) {
        const Color state = selectable->StateColor();
        // The state's alpha goes into `e.alpha` to fade the subtree, so the tint keeps alpha 1 and
        // the fade is not applied twice.
        e.tint = {state.r, state.g, state.b, 1.0f};
        e.alpha *= state.a;
        // Converted to pixels as a direction, without the translation. `toScreen` itself stays
        // put, so a sinking button does not move its rect.
        e.pressOffset = e.pressOffset + e.toScreen.ApplyVector(selectable->StateOffset());
    }
    // Visited before its own mask is applied: a mask clips the children, not the object carrying
    // it.
    walk.visit(e);

    UiElement below = e;
    below.depth = e.depth + 1;
    if (FirstEnabled<const Mask>(object)) {
        const UiRect own = e.toScreen.Bounds({0.0f, 0.0f, e.size.x, e.size.y});
        // A nested mask can only narrow the area its ancestors left.
        below.clip = below.clipped ? UiRect::Intersect(below.clip, own) : own;
        below.clipped = true;
    }
    const auto& children = object.GetTransform().Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        GameObject& child = *children[i];
        if (!child.ActiveSelf() || child.IsDestroying()) continue;
        VisitTree(child, below, ChildFrame(frame, child), walk);
    }
}

void UiSystem::ApplyLayouts() {
    // Sizes come from the inside out, positions from the outside in; ties keep registration order.
    mFitterOrder.clear();
    for (std::size_t i = 0; i < mFitters.size(); ++i) {
        // The negated depth sorts the deepest first: depth 3 becomes −3 and comes before −1. An
        // outer fitter thus finds the content inside it already sized.
        if (mFitters[i]->IsActiveAndEnabled())
            mFitterOrder.emplace_back(-Depth(*mFitters[i]), i, mFitters[i]);
    }
    std::sort(mFitterOrder.begin(), mFitterOrder.end());
    for (const auto& entry : mFitterOrder) std::get<2>(entry)->Apply();

    mGroupOrder.clear();
    for (std::size_t i = 0; i < mGroups.size(); ++i) {
        // Plain depth puts outer groups first, so an inner group arranges its children after its
        // own rect has been placed.
        if (mGroups[i]->IsActiveAndEnabled()) mGroupOrder.emplace_back(Depth(*mGroups[i]), i, mGroups[i]);
    }
    std::sort(mGroupOrder.begin(), mGroupOrder.end());
    for (const auto& entry : mGroupOrder) std::get<2>(entry)->ApplyLayout();
}

void UiSystem::TickScrolls(float unscaledSeconds) {
    // Listeners of a scroll may switch other scroll views off: tick only those still registered.
    mScrollTicks.assign(mScrolls.begin(), mScrolls.end());
    for (ScrollRect* scroll : mScrollTicks) {
        // Only the pointer value is compared here, before any use of it, since a removed scroll
        // view may no longer exist. One added during the loop waits for the next frame.
        if (std::find(mScrolls.begin(), mScrolls.end(), scroll) == mScrolls.end()) continue;
        if (scroll->IsActiveAndEnabled()) scroll->Tick(unscaledSeconds);
    }
}

}  // namespace platform::ui
