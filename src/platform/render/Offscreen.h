// A frame drawn with no window: SDL's software renderer on a memory surface, saved as PNG.
#pragma once

#include <SDL2/SDL.h>

#include <filesystem>
#include <string>

#include "platform/render/Painter.h"

namespace platform::render {

class OffscreenTarget {
  public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    /// False when the surface or its renderer could not be made (Error() says why).
    bool Ok() const { return mRenderer != nullptr; }
    const std::string& Error() const { return mError; }
    SDL_Renderer* Renderer() const { return mRenderer; }
    int Width() const { return mSurface ? mSurface->w : 0; }
    int Height() const { return mSurface ? mSurface->h : 0; }

    /// Writes the frame as PNG; false with *error when the file cannot be written.
    bool SavePng(const std::filesystem::path& file, std::string* error) const;
    /// The colour of one pixel of the frame (transparent outside it).
    Rgba PixelAt(int x, int y) const;

  private:
    SDL_Surface* mSurface = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    std::string mError;
};

}  // namespace platform::render
