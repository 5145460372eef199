// The window's frame loop: fixed world steps from real time, input into the UI router, one picture per
// displayed frame.
#pragma once

#include <SDL2/SDL.h>

#include <functional>

#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/ui/Pointer.h"

namespace platform::render {

class Renderer;
class Window;

/// Turns real time into fixed steps. Time left over waits for the next frame; after a stall (a slow
/// frame, a dragged window) at most MAX_STEPS run and the rest is dropped, so the game slows down
/// instead of spiralling into ever longer frames.
class FrameClock {
  public:
    static constexpr int MAX_STEPS = 5;

    explicit FrameClock(double stepSeconds) : mStep(stepSeconds) {}
    /// The steps to run for `realSeconds` more of real time.
    int Advance(double realSeconds);
    /// Seconds of real time waiting for the next step.
    double Pending() const { return mPending; }

  private:
    double mStep;
    double mPending = 0.0;
};

class GameLoop {
  public:
    GameLoop(Window& window, Renderer& renderer, World& world);
    ~GameLoop();
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    /// Runs until the window is closed (or Quit is called).
    void Run();
    void Quit() { mRunning = false; }
    /// Called once per displayed frame before the world steps (music switches, scene changes).
    std::function<void()> onFrame;

  private:
    void HandleEvent(const SDL_Event& event);
    void OnWorldDrag(const ui::PointerEventData& drag);
    Vector2 ToPixels(float x, float y) const;

    Window& mWindow;
    Renderer& mRenderer;
    World& mWorld;
    FrameClock mClock;
    bool mRunning = true;
    bool mPresented = false;  ///< the first frame has reached the screen
    Event<const ui::PointerEventData&>::Id mDragSubscription = 0;
};

}  // namespace platform::render
