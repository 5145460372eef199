// The UI pass of a frame: every element of every active canvas, images and texts, clipped by masks.
#pragma once

#include <SDL2/SDL.h>

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/Painter.h"
#include "platform/render/SpriteBaker.h"
#include "platform/render/TextCache.h"

namespace platform::ui {
struct UiElement;
struct FillRegion;
class Image;
class Text;
enum class ImageShape;
}  // namespace platform::ui

namespace platform::render {

class UiRenderer {
  public:
    static constexpr int SHAPE_SPRITE = 256;  ///< pixels: larger shapes are drawn directly, as bands
    /// Pixels: a shadowed shape bakes up to this size, as its soft shadow cannot be drawn as bands.
    static constexpr int SHADOWED_SHAPE_SPRITE = 640;
    static constexpr int SHAPE_KEEP_FRAMES = 120;     ///< a baked shape unused this long is dropped
    static constexpr std::size_t SHAPE_LIMIT = 3000;  ///< baked shapes kept at most

    explicit UiRenderer(SDL_Renderer* target) : mText(target), mShapes(target, SHADOWED_SHAPE_SPRITE) {}
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Draws the canvases of the world's UI over what is already on the target.
    void Draw(Painter& painter, World& world);
    TextCache& Texts() { return mText; }

  private:
    /// How a plain shape is painted, in screen pixels.
    struct ShapeStyle {
        Rgba fill;
        Rgba outline;
        float outlinePixels = 0.0f;  ///< 0 draws no outline
        float scale = 1.0f;          ///< pixels per canvas unit
        Vector2 drop;                ///< pixels the shadow falls by
        bool shadow = false;
    };
    /// Bars, badges and panels repeat by the hundred: each look is baked once and blitted after.
    struct ShapeKey {
        ui::ImageShape shape{};
        int width = 0;  ///< quarter pixels, as every length here
        int height = 0;
        int corner = 0;
        int outlineWidth = 0;
        int scale = 0;  ///< sixty-fourths of a pixel per canvas unit
        bool shadow = false;
        Rgba fill;
        Rgba outline;
        bool operator==(const ShapeKey&) const = default;
    };
    struct ShapeKeyHash {
        std::size_t operator()(const ShapeKey& k) const;
    };

    void DrawShape(Painter& painter, const std::vector<Vector2>& outline, const ShapeStyle& style);
    /// A large or see-through rectangle or rounded panel lying square on the screen, without a shadow,
    /// filled as whole-pixel bands; false for any other shape.
    bool DrawSquarePanel(Painter& painter, const ui::UiElement& element, const ui::Image& image,
                         const ShapeStyle& style);
    bool DrawBakedShape(Painter& painter, const ui::UiElement& element, const ui::Image& image,
                        const ShapeStyle& style);
    void EndShapeFrame();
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
    SpriteBaker mShapes;
    std::unordered_map<ShapeKey, BakedSprite, ShapeKeyHash> mBakedShapes;
    long long mFrame = 0;
};

}  // namespace platform::render
