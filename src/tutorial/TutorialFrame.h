// Where a guide's pieces go: the framed button's rectangle seen from the guide's overlay, the darkened
// screen with a hole over it, and the places of the pointer and the message bubble around it.
#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiTypes.h"

namespace tutorial {

/// The rectangle `target` covers on screen, in the rect space of `space` (y up, origin bottom-left);
/// none when the target is hidden, has no rect, or is off screen.
std::optional<platform::ui::UiRect> RectSeenFrom(const platform::GameObject& target,
                                                 const platform::GameObject& space);

/// The rect space size of an overlay element (its parent's rect, the canvas for a top element).
platform::Vector2 SpaceSize(const platform::GameObject& space);

/// Moves and sizes a child of `space` so that it covers `rect` of that space; false without a rect.
bool PlaceInSpace(platform::GameObject& element, const platform::ui::UiRect& rect);

/// Where the pointer stands for a framed rectangle: over its top edge pointing down, or under its bottom
/// edge when there is no room above. `pointerSize` and the result are in the same space.
struct PointerPlace {
    platform::ui::UiRect rect;
    bool below = false;  ///< under the framed rectangle, pointing up
};
PointerPlace PlacePointer(const platform::ui::UiRect& framed, platform::Vector2 pointerSize,
                          platform::Vector2 space);

/// Where the message bubble stands: on the side of the framed rectangle (and its pointer) with more
/// room, as wide as the space allows up to `maxWidth`, kept inside the space's safe margin.
platform::ui::UiRect PlaceBubble(const platform::ui::UiRect& framed, const platform::ui::UiRect& pointer,
                                 float maxWidth, float height, platform::Vector2 space);

/// Safe margin of every screen, canvas units.
inline constexpr float SAFE_MARGIN = 40.0f;

}  // namespace tutorial

/// The darkened screen with a hole: its children are four dark panels (top, bottom, left, right) laid
/// around the hole, so the framed button stays lit and every tap on the dark part stops there.
class TutorialDim : public platform::Component {
  public:
    /// Darkens all around `hole` (rect space of this object); the panels are shown.
    void SetHole(const platform::ui::UiRect& hole);
    /// Darkens the whole screen (no hole).
    void CloseHole();

  private:
    void Lay(int piece, const platform::ui::UiRect& rect);
};
