// Shapes drawn once on a transparent scratch surface and kept as trimmed textures to blit.
#pragma once

#include <SDL2/SDL.h>

#include <memory>

#include "platform/render/Painter.h"

namespace platform::render {

/// A drawing baked into a texture, trimmed to its pixels.
struct BakedSprite {
    SDL_Texture* texture = nullptr;  ///< owned by whoever keeps the sprite; null when nothing was drawn
    int width = 0;                   ///< pixels
    int height = 0;                  ///< pixels
    int originX = 0;                 ///< pixels from the sprite's left edge to the drawing's origin
    int originY = 0;                 ///< pixels from the sprite's top edge to the drawing's origin
    long long lastUsed = 0;          ///< frame it was last drawn in
};

/// The scratch surface sprites are drawn on, with its own software renderer and painter.
class SpriteBaker {
  public:
    SpriteBaker(SDL_Renderer* target, int maxSize);
    ~SpriteBaker();
    SpriteBaker(const SpriteBaker&) = delete;
    SpriteBaker& operator=(const SpriteBaker&) = delete;

    /// Pixels: the largest box a sprite can be baked in, both ways.
    int MaxSize() const { return mMaxSize; }
    /// False when the scratch surface could not be made: callers draw directly.
    bool Ready() const { return mPainter != nullptr; }
    /// Clears a box of `width` × `height` at the scratch's top-left and hands back the painter to draw
    /// in it; null when the scratch could not be made.
    Painter* Begin(int width, int height);
    /// Turns what was drawn in the box into a texture for the target; (originX, originY) is the pixel
    /// of the box the drawing is placed by.
    BakedSprite Finish(int originX, int originY);

  private:
    SDL_Renderer* mTarget;
    int mMaxSize;
    int mWidth = 0;  ///< pixels of the box being drawn
    int mHeight = 0;
    SDL_Surface* mScratch = nullptr;
    SDL_Renderer* mScratchRenderer = nullptr;
    std::unique_ptr<Painter> mPainter;
};

/// Blits a baked sprite with its origin at `origin` (rounded to whole pixels), faded by `alpha`.
void DrawBaked(Painter& painter, const BakedSprite& sprite, Vector2 origin, float alpha = 1.0f);

}  // namespace platform::render
