// Offscreen frames.
#include "platform/render/Offscreen.h"

#include <SDL2/SDL_image.h>

#include <cstring>

namespace platform::render {

// Draws into a 32-bit memory surface through SDL's software renderer. The constructor keeps SDL's
// message instead of throwing, so Ok() has to be tested before the renderer is used. Both ways of
// reading the frame flush the renderer first, because SDL queues draw calls and the surface may
// lack them until then.
OffscreenTarget::OffscreenTarget(int width, int height) {
    mSurface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!mSurface) {
        mError = SDL_GetError();
        return;
    }
    mRenderer = SDL_CreateSoftwareRenderer(mSurface);
    if (!mRenderer) mError = SDL_GetError();
}

OffscreenTarget::~OffscreenTarget() {
    // The renderer draws into the surface, so it has to go first.
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mSurface) SDL_FreeSurface(mSurface);
}

bool OffscreenTarget::SavePng(const std::filesystem::path& file, std::string* error) const {
    if (!mSurface) {
        if (error) *error = mError;
        return false;
    }
    if (mRenderer) SDL_RenderFlush(mRenderer);
    if (IMG_SavePNG(mSurface, file.string().c_str()) != 0) {
        if (error) *error = IMG_GetError();
        return false;
    }
    return true;
}

Rgba OffscreenTarget::PixelAt(int x, int y) const {
    if (!mSurface || x < 0 || y < 0 || x >= mSurface->w || y >= mSurface->h) return {0, 0, 0, 0};
    if (mRenderer) SDL_RenderFlush(mRenderer);
    Uint32 value = 0;
    const auto* row =
        static_cast<const Uint8*>(mSurface->pixels) + static_cast<std::ptrdiff_t>(y) * mSurface->pitch;
    // Rows lie pitch bytes apart, which can be more than width * 4. Pixel (2, 1) starts at pitch +
    // 8.
    std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof value);
    Rgba c;
    SDL_GetRGBA(value, mSurface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

}  // namespace platform::render
