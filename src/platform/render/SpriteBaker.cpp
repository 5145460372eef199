// Shapes baked into trimmed textures.
#include "platform/render/SpriteBaker.h"

#include <algorithm>
#include <cmath>

namespace platform::render {
namespace {

// Bakes a drawing into a texture in a fixed order: Begin clears a box on the scratch surface and
// lends out the painter, the caller draws, and Finish trims, converts and uploads the result. The
// box size and the scratch pixels are shared state, so one sprite must be finished before the next
// begins. DrawBaked later places the texture by the origin that Finish recorded.
struct Bounds {
    int x0 = 0;
    int y0 = 0;
    int x1 = -1;  ///< inclusive; below x0 when nothing was drawn
    int y1 = -1;
};

const Uint32* Row(const SDL_Surface& s, int y) {
    // The pitch counts bytes and may include padding, so the step is made on a byte pointer.
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) +
                                           static_cast<std::ptrdiff_t>(y) * s.pitch);
}

Bounds DrawnBounds(const SDL_Surface& surface, int width, int height) {
    // Starts inside out, so the first drawn pixel sets all four edges and an empty box keeps x1
    // below x0.
    Bounds b{width, height, -1, -1};
    for (int y = 0; y < height; ++y) {
        const Uint32* row = Row(surface, y);
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) == 0) continue;
            b.x0 = std::min(b.x0, x);
            b.x1 = std::max(b.x1, x);
            b.y0 = std::min(b.y0, y);
            b.y1 = std::max(b.y1, y);
        }
    }
    return b;
}

Uint32 Straight(Uint32 channel, Uint32 alpha) {
    // Alpha must not be zero. Half of it is added to round: channel 64 at alpha 128 gives 128. The
    // cap keeps a channel from spilling into its neighbour when packed.
    return std::min<Uint32>(255u, (channel * 255u + alpha / 2u) / alpha);
}

/// Shapes blended over transparency leave colours multiplied by their alpha; a texture blended onto
/// the frame wants them straight, or every soft edge would come out darker than drawn directly.
void CopyStraight(const SDL_Surface& from, const Bounds& b, SDL_Surface& to) {
    for (int y = b.y0; y <= b.y1; ++y) {
        const Uint32* src = Row(from, y);
        auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(to.pixels) +
                                              static_cast<std::ptrdiff_t>(y - b.y0) * to.pitch);
        for (int x = b.x0; x <= b.x1; ++x) {
            const Uint32 p = src[x];
            const Uint32 a = p >> 24;
            // Neither extreme needs converting, and zero would be a division by zero.
            if (a == 0 || a == 255) {
                dst[x - b.x0] = a == 0 ? 0u : p;
                continue;
            }
            dst[x - b.x0] = a << 24 | Straight((p >> 16) & 0xFFu, a) << 16 |
                            Straight((p >> 8) & 0xFFu, a) << 8 | Straight(p & 0xFFu, a);
        }
    }
}

}  // namespace

SpriteBaker::SpriteBaker(SDL_Renderer* target, int maxSize) : mTarget(target), mMaxSize(maxSize) {
    mScratch = SDL_CreateRGBSurfaceWithFormat(0, maxSize, maxSize, 32, SDL_PIXELFORMAT_ARGB8888);
    // Any failure here leaves mPainter null, which Ready, Begin and Finish test.
    if (!mScratch) return;
    mScratchRenderer = SDL_CreateSoftwareRenderer(mScratch);
    if (mScratchRenderer) mPainter = std::make_unique<Painter>(mScratchRenderer);
}

SpriteBaker::~SpriteBaker() {
    // Torn down in reverse order of creation: the painter uses the renderer, and the renderer
    // draws on the surface.
    mPainter.reset();
    if (mScratchRenderer) SDL_DestroyRenderer(mScratchRenderer);
    if (mScratch) SDL_FreeSurface(mScratch);
}

Painter* SpriteBaker::Begin(int width, int height) {
    if (!mPainter) return nullptr;
    mWidth = std::clamp(width, 1, mMaxSize);
    mHeight = std::clamp(height, 1, mMaxSize);
    const SDL_Rect box{0, 0, mWidth, mHeight};
    // Only the box is cleared; older pixels may remain outside it, so Finish scans no further than
    // the box.
    SDL_FillRect(mScratch, &box, 0);
    return mPainter.get();
}

BakedSprite SpriteBaker::Finish(int originX, int originY) {
    BakedSprite sprite;
    if (!mPainter) return sprite;
    // Both the painter and SDL may still hold queued drawing, which must reach the surface before
    // its pixels are read.
    mPainter->Flush();
    SDL_RenderFlush(mScratchRenderer);
    const Bounds b = DrawnBounds(*mScratch, mWidth, mHeight);
    if (b.x1 < b.x0) return sprite;
    sprite.width = b.x1 - b.x0 + 1;
    sprite.height = b.y1 - b.y0 + 1;
    // Trimming moves the left edge, so an origin at 32 with the first drawn column at 20 becomes
    // 12.
    sprite.originX = originX - b.x0;
    sprite.originY = originY - b.y0;
    SDL_Surface* trimmed =
        SDL_CreateRGBSurfaceWithFormat(0, sprite.width, sprite.height, 32, SDL_PIXELFORMAT_ARGB8888);
    // The size is already set here while the texture is null, so test the texture, not the size.
    if (!trimmed) return sprite;
    CopyStraight(*mScratch, b, *trimmed);
    sprite.texture = SDL_CreateTextureFromSurface(mTarget, trimmed);
    SDL_FreeSurface(trimmed);
    if (sprite.texture) SDL_SetTextureBlendMode(sprite.texture, SDL_BLENDMODE_BLEND);
    return sprite;
}

void DrawBaked(Painter& painter, const BakedSprite& sprite, Vector2 origin, float alpha) {
    if (!sprite.texture) return;
    const RectF target{std::round(origin.x) - static_cast<float>(sprite.originX),
                       std::round(origin.y) - static_cast<float>(sprite.originY),
                       static_cast<float>(sprite.width), static_cast<float>(sprite.height)};
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    painter.Texture(sprite.texture, nullptr, target,
                    Rgba{255, 255, 255, static_cast<Uint8>(a * 255.0f + 0.5f)});
}

}  // namespace platform::render
