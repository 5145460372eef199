// The UI pass of a frame: every element of every active canvas, images and texts, clipped by masks.
#pragma once

#include <SDL2/SDL.h>

#include <vector>

#include "platform/core/World.h"
#include "platform/render/Painter.h"
#include "platform/render/TextCache.h"

namespace platform::ui {
struct UiElement;
struct FillRegion;
class Image;
class Text;
}  // namespace platform::ui

namespace platform::render {

class UiRenderer {
  public:
    explicit UiRenderer(SDL_Renderer* target) : mText(target) {}

    /// Draws the canvases of the world's UI over what is already on the target.
    void Draw(Painter& painter, World& world);
    TextCache& Texts() { return mText; }

  private:
    void DrawElement(Painter& painter, const ui::UiElement& element);
    void DrawImage(Painter& painter, const ui::UiElement& element, const ui::Image& image);
    void DrawText(Painter& painter, const ui::UiElement& element, const ui::Text& text);
    void DrawRadialFill(Painter& painter, const ui::UiElement& element, const ui::FillRegion& fill,
                        Rgba colour);
    void ApplyClip(Painter& painter, const ui::UiElement& element);

    TextCache mText;
    bool mClipped = false;          ///< the painter's clip is set
    RectF mClip;                    ///< the clip set, when set
    std::vector<Vector2> mOutline;  ///< screen outline of the shape being drawn
    std::vector<Vector2> mClippedShape;
    std::vector<Vector2> mShape;
};

}  // namespace platform::render
