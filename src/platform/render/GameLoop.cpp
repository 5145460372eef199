// The window's frame loop.
#include "platform/render/GameLoop.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/io/Log.h"
#include "platform/render/FieldCamera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/Screen.h"

namespace platform::render {
namespace {

/// Taken while the program starts up, before main: the start-up time is measured from here.
const std::chrono::steady_clock::time_point PROGRAM_START = std::chrono::steady_clock::now();

void LogFirstFrame() {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - PROGRAM_START).count();
    log::Info("window: first frame shown " + std::to_string(seconds) + " s after start");
}

/// World units the field moves per pixel of drag, about what keeps the ground under the finger.
constexpr float PAN_UNITS_PER_SCREEN = 48.0f;

/// Key names as the UI router expects them ("A", "1", "Escape", "Space", "Return").
std::string KeyName(SDL_Keycode key) {
    return SDL_GetKeyName(key);
}

}  // namespace

int FrameClock::Advance(double realSeconds) {
    if (realSeconds > 0.0) mPending += realSeconds;
    int steps = 0;
    while (mPending >= mStep && steps < MAX_STEPS) {
        mPending -= mStep;
        ++steps;
    }
    if (steps == MAX_STEPS && mPending >= mStep) mPending = 0.0;
    return steps;
}

GameLoop::GameLoop(Window& window, Renderer& renderer, World& world)
    : mWindow(window), mRenderer(renderer), mWorld(world), mClock(world.GetTime().FixedStep()) {
    // Fingers arrive as touch events; the copies SDL would make of them as mouse events are not wanted.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    mDragSubscription = mWorld.System<ui::InputRouter>().onWorldPointerDrag.Subscribe(
        [this](const ui::PointerEventData& drag) { OnWorldDrag(drag); });
}

GameLoop::~GameLoop() {
    if (ui::InputRouter* router = mWorld.FindSystem<ui::InputRouter>()) {
        router->onWorldPointerDrag.Unsubscribe(mDragSubscription);
    }
}

Vector2 GameLoop::ToPixels(float x, float y) const {
    const Vector2 scale = mWindow.PixelsPerPoint();
    return {x * scale.x, y * scale.y};
}

void GameLoop::OnWorldDrag(const ui::PointerEventData& drag) {
    const float width = std::max(1.0f, mWindow.PixelSize().x);
    mWorld.System<FieldCamera>().Pan(drag.delta.y * PAN_UNITS_PER_SCREEN / width);
}

void GameLoop::HandleEvent(const SDL_Event& event) {
    ui::InputRouter& router = mWorld.System<ui::InputRouter>();
    const Vector2 pixels = mWindow.PixelSize();
    switch (event.type) {
        case SDL_QUIT:
            mRunning = false;
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) {
                mWindow.ToggleFullscreen();
            } else if (event.key.repeat == 0) {
                router.KeyDown(KeyName(event.key.keysym.sym));
            }
            break;
        case SDL_KEYUP:
            router.KeyUp(KeyName(event.key.keysym.sym));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                router.PointerDown(
                    ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                router.PointerMove(
                    ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                router.PointerUp(
                    ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_FINGERDOWN:
            router.PointerDown({event.tfinger.x * pixels.x, event.tfinger.y * pixels.y},
                               static_cast<int>(event.tfinger.fingerId % 1000) + 1);
            break;
        case SDL_FINGERMOTION:
            router.PointerMove({event.tfinger.x * pixels.x, event.tfinger.y * pixels.y},
                               static_cast<int>(event.tfinger.fingerId % 1000) + 1);
            break;
        case SDL_FINGERUP:
            router.PointerUp({event.tfinger.x * pixels.x, event.tfinger.y * pixels.y},
                             static_cast<int>(event.tfinger.fingerId % 1000) + 1);
            break;
        default:
            break;
    }
}

void GameLoop::Run() {
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (mRunning) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) HandleEvent(event);
        if (!mRunning) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = static_cast<double>(now - last) / frequency;
        last = now;
        const Vector2 pixels = mWindow.PixelSize();
        Screen::SetSize(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
        if (onFrame) onFrame();
        const int steps = mClock.Advance(elapsed);
        for (int i = 0; i < steps; ++i) {
            // Read each time: a step may change the speed (the battle's speed button, leaving a battle).
            for (int fast = 0; fast < mWorld.GetTime().StepsPerFrame(); ++fast) mWorld.Step();
        }
        mRenderer.Render(mWorld);
        SDL_RenderPresent(mWindow.Renderer());
        if (!mPresented) {
            mPresented = true;
            LogFirstFrame();
        }
        // Without vsync (software renderers) a frame would spin: rest until the next step is due.
        if (steps == 0) SDL_Delay(1);
    }
}

}  // namespace platform::render
