// The game window.
#include "platform/render/Window.h"

namespace platform::render {

// Creates the SDL window and its renderer as a pair, which the Window then owns, and relates
// window coordinates to surface pixels. If either cannot be made, the caller gets null and SDL's
// error text.
std::unique_ptr<Window> Window::Open(int width, int height, std::string* error) {
    // SDL reads this hint when a texture is created, so it is set before any exist; "1" asks for
    // linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Window* window = SDL_CreateWindow(TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        // The error is copied before the cleanup call, which could replace it.
        if (error) *error = SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return std::make_unique<Window>(Key{}, window, renderer);
}

Window::~Window() {
    // The renderer draws into the window, so it goes first.
    SDL_DestroyRenderer(mRenderer);
    SDL_DestroyWindow(mWindow);
}

Vector2 Window::PixelSize() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vector2 Window::PixelsPerPoint() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(mWindow, &w, &h);
    const Vector2 pixels = PixelSize();
    // A 540-point window with a 1080-pixel surface gives 2; a zero size falls back to 1.
    return {w > 0 ? pixels.x / static_cast<float>(w) : 1.0f, h > 0 ? pixels.y / static_cast<float>(h) : 1.0f};
}

void Window::ToggleFullscreen() {
    mFullscreen = !mFullscreen;
    SDL_SetWindowFullscreen(mWindow, mFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace platform::render
