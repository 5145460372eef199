// Placing a guide's pieces over and around the framed button.
#include "tutorial/TutorialFrame.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace tutorial {

using platform::Vector2;
using platform::ui::RectTransform;
using platform::ui::UiRect;

std::optional<UiRect> RectSeenFrom(const platform::GameObject& target, const platform::GameObject& space) {
    if (!target.ActiveInHierarchy()) return std::nullopt;
    const auto* rect = target.GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    const Vector2 screen = platform::Screen::Size();
    const UiRect onScreen = rect->ScreenRect(screen);
    if (onScreen.Empty()) return std::nullopt;
    if (UiRect::Intersect(onScreen, UiRect{0.0f, 0.0f, screen.x, screen.y}).Empty()) return std::nullopt;
    // Screen pixels run y down, rect spaces y up: the two corners swap their roles in y.
    const std::optional<Vector2> a = platform::ui::ScreenToLocal(space, onScreen.Min(), screen);
    const std::optional<Vector2> b = platform::ui::ScreenToLocal(space, onScreen.Max(), screen);
    if (!a || !b) return std::nullopt;
    return UiRect::FromMinMax({std::min(a->x, b->x), std::min(a->y, b->y)},
                              {std::max(a->x, b->x), std::max(a->y, b->y)});
}

Vector2 SpaceSize(const platform::GameObject& space) {
    const auto* rect = space.GetComponent<RectTransform>();
    return rect ? rect->Size() : Vector2{};
}

bool PlaceInSpace(platform::GameObject& element, const UiRect& rect) {
    auto* own = element.GetComponent<RectTransform>();
    if (!own) return false;
    own->SetRectInParent(rect, own->ParentSize());
    return true;
}

PointerPlace PlacePointer(const UiRect& framed, Vector2 pointerSize, Vector2 space) {
    constexpr float GAP = 6.0f;  ///< canvas units between the pointer's tip and the framed edge
    PointerPlace place;
    const float x =
        std::clamp(framed.Center().x - pointerSize.x * 0.5f, 0.0f, std::max(0.0f, space.x - pointerSize.x));
    const float roomAbove = space.y - framed.YMax();
    place.below = roomAbove < pointerSize.y + GAP && framed.y > roomAbove;
    const float y = place.below ? framed.y - GAP - pointerSize.y : framed.YMax() + GAP;
    place.rect = {x, y, pointerSize.x, pointerSize.y};
    return place;
}

UiRect PlaceBubble(const UiRect& framed, const UiRect& pointer, float maxWidth, float height, Vector2 space) {
    constexpr float GAP = 12.0f;  ///< canvas units between the bubble and what it talks about
    const float width = std::max(0.0f, std::min(maxWidth, space.x - 2.0f * SAFE_MARGIN));
    const float x = (space.x - width) * 0.5f;
    const float top = std::max(framed.YMax(), pointer.YMax());
    const float bottom = std::min(framed.y, pointer.y);
    const float roomAbove = space.y - SAFE_MARGIN - top;
    const float roomBelow = bottom - SAFE_MARGIN;
    float y = roomAbove >= roomBelow ? top + GAP : bottom - GAP - height;
    // A window too small for either side still shows the whole bubble, over the button if it must.
    y = std::clamp(y, std::min(SAFE_MARGIN, space.y - height),
                   std::max(0.0f, space.y - SAFE_MARGIN - height));
    return {x, y, width, height};
}

}  // namespace tutorial

using platform::Vector2;
using platform::ui::UiRect;

void TutorialDim::SetHole(const UiRect& hole) {
    const Vector2 size = tutorial::SpaceSize(GetGameObject());
    const float left = std::clamp(hole.x, 0.0f, size.x);
    const float right = std::clamp(hole.XMax(), left, size.x);
    const float bottom = std::clamp(hole.y, 0.0f, size.y);
    const float top = std::clamp(hole.YMax(), bottom, size.y);
    Lay(0, {0.0f, top, size.x, size.y - top});
    Lay(1, {0.0f, 0.0f, size.x, bottom});
    Lay(2, {0.0f, bottom, left, top - bottom});
    Lay(3, {right, bottom, size.x - right, top - bottom});
}

void TutorialDim::CloseHole() {
    const Vector2 size = tutorial::SpaceSize(GetGameObject());
    Lay(0, {0.0f, 0.0f, size.x, size.y});
    for (int piece = 1; piece < 4; ++piece) Lay(piece, {});
}

void TutorialDim::Lay(int piece, const UiRect& rect) {
    platform::Transform& own = GetTransform();
    if (piece >= own.ChildCount()) return;
    platform::GameObject& panel = own.GetChild(piece)->GetGameObject();
    // An empty piece is hidden: a zero-sized panel could still catch a tap on its edge.
    const bool shown = !rect.Empty();
    panel.SetActive(shown);
    if (shown) tutorial::PlaceInSpace(panel, rect);
}
