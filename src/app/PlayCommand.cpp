// `ironvale` with no subcommand: the game in its window, or a screenshot when --screenshot is given.
#include <memory>
#include <string>

#include "app/Commands.h"
#include "platform/audio/MixerAudio.h"
#include "platform/core/World.h"
#include "platform/fx/AudioOutput.h"
#include "platform/render/GameLoop.h"
#include "platform/render/Media.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace app {
namespace {

constexpr const char* NO_DISPLAY =
    "no display to open the game window on; the headless commands are `ironvale sim`, "
    "`ironvale --screenshot FILE.png`, `ironvale catalogue` and `ironvale profile`";

/// Puts the sound output in place for the window's lifetime, and the silent one back after it.
class SoundOutput {
  public:
    SoundOutput() { platform::AudioOutput::Set(&mAudio); }
    ~SoundOutput() { platform::AudioOutput::Set(nullptr); }
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

  private:
    platform::audio::MixerAudio mAudio;
};

int RunWindow(const CLI::App& app, CommandContext& ctx) {
    if (!platform::render::HasDisplay()) return Fail(NO_DISPLAY);
    if (!ctx.Prepare()) return ctx.mExitCode;
    std::string error;
    if (!platform::render::StartWindowMedia(&error))
        return Fail(std::string(NO_DISPLAY) + " (" + error + ")");
    std::unique_ptr<platform::render::Window> window = platform::render::Window::Open(
        platform::render::Window::DEFAULT_WIDTH, platform::render::Window::DEFAULT_HEIGHT, &error);
    if (!window) return Fail(std::string(NO_DISPLAY) + " (" + error + ")");
    RegisterSceneComponents();
    SoundOutput sound;
    platform::World world;
    platform::render::Renderer renderer(window->Renderer());
    renderer.Attach(world);
    const std::string scene = SceneOption(app);
    if (!world.Scenes().LoadSceneNow(scene, &error))
        return Fail("cannot load the scene '" + scene + "': " + error);
    platform::render::GameLoop loop(*window, renderer, world);
    loop.Run();
    return 0;
}

}  // namespace

int RunGame(const CLI::App& app, CommandContext& ctx) {
    if (ScreenshotRequested(app)) return RunScreenshot(app, ctx);
    return RunWindow(app, ctx);
}

}  // namespace app
