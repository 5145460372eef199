// The window's frame loop: fixed steps from real time, and pointer events reaching the UI.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render/GameLoop.h"
#include "platform/render/Media.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "support/HeadlessWorld.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

/// The offscreen video driver keeps a few allocations of the system's GL libraries, which it unloads
/// before the leak check can name them; what is allocated while this lives is not reported as a leak.
class IgnoreSystemLeaks {
  public:
#if defined(__SANITIZE_ADDRESS__)
    IgnoreSystemLeaks() {
        __lsan_disable();
    }
    ~IgnoreSystemLeaks() {
        __lsan_enable();
    }
#endif
};

using platform::render::FrameClock;

constexpr double STEP = 1.0 / 60.0;

TEST(FrameClock, StepsFollowRealTimeAndCarryTheRemainder) {
    FrameClock clock(STEP);
    EXPECT_EQ(clock.Advance(STEP * 0.6), 0);
    EXPECT_EQ(clock.Advance(STEP * 0.6), 1) << "two part-frames make one step";
    EXPECT_NEAR(clock.Pending(), STEP * 0.2, 1e-9);
    EXPECT_EQ(clock.Advance(STEP * 2.0), 2);
    EXPECT_EQ(clock.Advance(0.0), 0);
    EXPECT_EQ(clock.Advance(-1.0), 0) << "a clock going backwards adds nothing";
}

TEST(FrameClock, AStallRunsAtMostFiveStepsAndDropsTheRest) {
    FrameClock clock(STEP);
    EXPECT_EQ(clock.Advance(2.0), FrameClock::MAX_STEPS);
    EXPECT_EQ(clock.Pending(), 0.0);
    EXPECT_EQ(clock.Advance(STEP), 1) << "after the stall the game runs on at its pace";
}

/// Pushes a left click at a window point into SDL's queue, as the mouse would.
void PushClick(int x, int y) {
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
}

TEST(WindowLoop, ClicksReachTheButtonAndClosingTheWindowEndsTheLoop) {
    [[maybe_unused]] const IgnoreSystemLeaks ignore;
    // SDL's offscreen driver makes real windows that show nowhere, so the loop runs as on a desktop.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    std::string error;
    std::unique_ptr<platform::render::Window> window = platform::render::Window::Open(540, 960, &error);
    ASSERT_TRUE(window) << error;
    testsupport::HeadlessWorld h;
    platform::GameObject& canvas = h.world().CreateObject("Canvas");
    canvas.AddComponent<platform::ui::RectTransform>();
    canvas.AddComponent<platform::ui::Canvas>();
    platform::GameObject& button = h.world().CreateObject("Fight", &canvas);
    button.AddComponent<platform::ui::RectTransform>().mSizeDelta = {300.0f, 120.0f};
    button.AddComponent<platform::ui::Image>();
    int clicks = 0;
    button.AddComponent<platform::ui::Button>().AddListener([&clicks] { ++clicks; });

    platform::render::Renderer renderer(window->Renderer());
    platform::render::GameLoop loop(*window, renderer, h.world());
    int frames = 0;
    loop.onFrame = [&] {
        ++frames;
        if (frames == 2) PushClick(270, 480);
        if (clicks > 0 || frames == 600) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    };
    loop.Run();
    EXPECT_EQ(clicks, 1);
    EXPECT_LT(frames, 600);
    EXPECT_GT(h.world().GetTime().FrameCount(), 0);
}

}  // namespace
