// The game window: "Ironvale", portrait 540 × 960 by default, resizable, vsync on, F11 for fullscreen.
#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace platform::render {

class Window {
  public:
    static constexpr const char* TITLE = "Ironvale";
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    /// Opens the window with a hardware renderer, falling back to the software one; null with *error
    /// when no window can be opened.
    static std::unique_ptr<Window> Open(int width, int height, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return mWindow; }
    SDL_Renderer* Renderer() const { return mRenderer; }
    /// Pixels of the drawing surface (more than the window's size on high-density screens).
    Vector2 PixelSize() const;
    /// Pixels of the drawing surface per window coordinate, which SDL reports pointers in.
    Vector2 PixelsPerPoint() const;
    void ToggleFullscreen();
    bool Fullscreen() const { return mFullscreen; }

    /// Only Open makes windows: the key cannot be made elsewhere.
    class Key {
        friend class Window;
        Key() = default;
    };
    Window(Key, SDL_Window* window, SDL_Renderer* renderer) : mWindow(window), mRenderer(renderer) {}

  private:
    SDL_Window* mWindow;
    SDL_Renderer* mRenderer;
    bool mFullscreen = false;
};

}  // namespace platform::render
