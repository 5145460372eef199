// `ironvale` with no subcommand: the game in its window, or a screenshot when --screenshot is given.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/Commands.h"
#include "app/ScriptCommand.h"
#include "platform/audio/MixerAudio.h"
#include "platform/core/World.h"
#include "platform/fx/AudioOutput.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Preferences.h"
#include "platform/render/GameLoop.h"
#include "platform/render/Media.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/services/DisplaySettings.h"
#include "replay/ReplaySystem.h"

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

/// The player's preferences, open for the window's lifetime.
class PreferencesOpen {
  public:
    PreferencesOpen() { platform::Preferences::Open(platform::DataFolder::File("prefs.json")); }
    ~PreferencesOpen() { platform::Preferences::Close(); }
    PreferencesOpen(const PreferencesOpen&) = delete;
    PreferencesOpen& operator=(const PreferencesOpen&) = delete;
};

/// Applies the vertical sync the game asked for whenever it changes.
class VSyncFollower {
  public:
    explicit VSyncFollower(SDL_Renderer* renderer) : mRenderer(renderer) {}
    void operator()() {
        const int wanted = platform::services::DisplaySettings::VSyncCount();
        if (wanted == mApplied) return;
        SDL_RenderSetVSync(mRenderer, wanted > 0 ? 1 : 0);
        mApplied = wanted;
    }

  private:
    SDL_Renderer* mRenderer;
    int mApplied = 1;  ///< the window opens with vsync on
};

/// The battle, or the scene, the window opens on (the loader when none is named); false with the reason.
bool OpenFirstScene(const CLI::App& app, BattleSession& session, platform::World& world, std::string& error) {
    const int battle = BattleOption(app);
    if (battle > 0) return session.OpenBattle(world, battle, error);
    const CLI::Option* sceneOption = app.get_option_no_throw("--scene");
    const std::string scene =
        sceneOption && sceneOption->count() > 0 ? sceneOption->as<std::string>() : LOADER_SCENE;
    if (world.Scenes().LoadSceneNow(scene, &error)) return true;
    error = "cannot load the scene '" + scene + "': " + error;
    return false;
}

int RunWindow(const CLI::App& app, CommandContext& ctx) {
    if (!platform::render::HasDisplay()) return Fail(NO_DISPLAY);
    std::string error;
    // A battle opened on its own is fought by a throw-away player unless a data folder is given.
    BattleSession session;
    if (BattleOption(app) > 0) {
        if (!session.Start(ctx, error)) return error.empty() ? ctx.mExitCode : Fail(error);
    } else if (!ctx.Prepare()) {
        return ctx.mExitCode;
    } else if (!LoadGameData(error)) {
        // Before any window: a broken data file is one line and status 2, never a game playing on broken.
        return Fail(error);
    }
    if (!platform::render::StartWindowMedia(&error))
        return Fail(std::string(NO_DISPLAY) + " (" + error + ")");
    std::unique_ptr<platform::render::Window> window = platform::render::Window::Open(
        platform::render::Window::DEFAULT_WIDTH, platform::render::Window::DEFAULT_HEIGHT, &error);
    if (!window) return Fail(std::string(NO_DISPLAY) + " (" + error + ")");
    RegisterSceneComponents();
    SoundOutput sound;
    // A battle session opened its own preferences; the game opens the player's.
    std::optional<PreferencesOpen> preferences;
    if (BattleOption(app) <= 0) preferences.emplace();
    platform::World world;
    // Every battle fought in the window is recorded; the data folder keeps the latest ones.
    world.System<replay::ReplaySystem>().SetRecordFolder(platform::DataFolder::Get() / "replays");
    platform::render::Renderer renderer(window->Renderer());
    renderer.Attach(world);
    if (!OpenFirstScene(app, session, world, error)) return Fail(error);
    platform::render::GameLoop loop(*window, renderer, world);
    loop.onFrame = VSyncFollower(window->Renderer());
    loop.Run();
    return 0;
}

}  // namespace

int RunGame(const CLI::App& app, CommandContext& ctx) {
    if (const std::string script = ScriptOption(app); !script.empty()) {
        RegisterSceneComponents();
        return RunScript(script, ctx);
    }
    if (ScreenshotRequested(app)) return RunScreenshot(app, ctx);
    return RunWindow(app, ctx);
}

void AddPlayCommand(CLI::App& app) {
    CLI::App* sub = app.add_subcommand("play", "Open a campaign battle in the game window");
    // The shared options (--data-dir, --assets, --log-level) may follow the subcommand.
    sub->fallthrough();
    sub->add_option("--battle", "Campaign battle to play")
        ->type_name("N")
        ->required()
        ->check(CLI::PositiveNumber);
    sub->callback([sub] {
        const CLI::App& root = *sub->get_parent();
        CommandContext ctx;
        ctx.mExePath = "/proc/self/exe";
        for (auto [name, field] :
             {std::pair{"--assets", &ctx.mAssets}, std::pair{"--data-dir", &ctx.mDataDir},
              std::pair{"--log-level", &ctx.mLogLevel}}) {
            const CLI::Option* option = root.get_option_no_throw(name);
            if (option && option->count() > 0) *field = option->as<std::string>();
        }
        const int status = RunWindow(*sub, ctx);
        // The status reaches the command line through the parser's runtime error.
        if (status != 0) throw CLI::RuntimeError(status);
    });
}

}  // namespace app
