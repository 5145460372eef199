// `ironvale --screenshot FILE.png`: loads a scene, runs it for a while headless and saves one frame.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include "campaign/RegisterCampaign.h"
#include "infinite/InfiniteAutopilot.h"
#include "infinite/InfinitiGameMng.h"
#include "platform/core/ObjectLookup.h"
#include "shell/RegisterGame.h"

#include "app/Commands.h"
#include "app/ScriptCommand.h"
#include "battle/RegisterBattle.h"
#include "platform/EngineComponents.h"
#include "platform/core/World.h"
#include "platform/render/Media.h"
#include "platform/render/Offscreen.h"
#include "platform/render/RegisterRender.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Screen.h"
#include "tutorial/TutorialPrefs.h"

namespace app {
namespace {

constexpr int MIN_SIDE = 16;    ///< pixels
constexpr int MAX_SIDE = 8192;  ///< pixels
constexpr float MAX_SECONDS = 3600.0f;

struct Size {
    int width = platform::Screen::DEFAULT_WIDTH;
    int height = platform::Screen::DEFAULT_HEIGHT;
};

/// "540x960" (an upper-case X works too); none for anything else or sides out of range.
std::optional<Size> ParseSize(const std::string& text) {
    // Only the first x splits the text; a second one, as in "5x4x0", is left over in the height
    // and refused below.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    Size size;
    const char* begin = text.data();
    const char* mid = begin + x;
    const char* end = begin + text.size();
    const auto w = std::from_chars(begin, mid, size.width);
    const auto h = std::from_chars(mid + 1, end, size.height);
    // Both numbers must use up their part to the last character: "540px960" stops at the p before
    // the x and "540x" has no height digits, so each gives none. Numbers too large for an int are
    // reported in ec.
    if (w.ec != std::errc() || w.ptr != mid || h.ec != std::errc() || h.ptr != end) return std::nullopt;
    // from_chars reads a minus sign, so negative sides get this far and fall to the lower bound.
    if (size.width < MIN_SIDE || size.height < MIN_SIDE || size.width > MAX_SIDE || size.height > MAX_SIDE) {
        return std::nullopt;
    }
    return size;
}

std::string OptionText(const CLI::App& app, const std::string& name) {
    // The no-throw lookup yields null for an option this app has not registered, so an unknown
    // option and one not given both read as empty text.
    const CLI::Option* option = app.get_option_no_throw(name);
    return option && option->count() > 0 ? option->as<std::string>() : std::string();
}

/// Game seconds the main scene runs before a menu state is entered: its screens have started.
constexpr float MENU_SETTLE = 0.1f;

/// The loader or the main scene as the game opens it, with the player of the session; the menu state,
/// when asked for, is entered once the screens have started, and the rest of the time lets its slide end.
bool OpenGameScene(platform::World& world, const std::string& scene, const std::string& menu, int battle,
                   float seconds, std::string& error) {
    if (!world.Scenes().LoadSceneNow(scene, &error)) {
        error = "cannot load the scene '" + scene + "': " + error;
        return false;
    }
    if (menu.empty()) {
        world.StepSeconds(seconds);
        return true;
    }
    world.StepSeconds(MENU_SETTLE);
    if (!EnterMenuState(world, menu, battle, error)) return false;
    // The settling time counts towards the requested seconds: 3 s become 0.1 s before and 2.9 s
    // after the menu opens. With 0.05 s asked for, the rest is 0 and the scene has still run 0.1
    // s.
    world.StepSeconds(seconds > MENU_SETTLE ? seconds - MENU_SETTLE : 0.0f);
    return true;
}

}  // namespace

// Fills the process-wide registry with the game's and the renderer's components; Verify, Watch and
// RunScreenshot call it before they open a scene.
void RegisterSceneComponents() {
    platform::ComponentRegistry& registry = platform::ComponentRegistry::Global();
    RegisterGameComponents(registry);
    platform::render::RegisterRenderComponents(registry);
}

std::string SceneOption(const CLI::App& app) {
    const std::string scene = OptionText(app, "--scene");
    return scene.empty() ? DEFAULT_SCENE : scene;
}

void AddScreenOptions(CLI::App& app) {
    app.add_option("--screenshot", "Render one frame offscreen to this PNG file and exit")
        ->type_name("FILE.png");
    const std::string sceneHelp = "Scene to show (default: " + std::string(DEFAULT_SCENE) + ")";
    // CLI11 takes a non-const string argument as the variable to store the option's value in;
    // as_const makes it take the text as the description.
    app.add_option("--scene", std::as_const(sceneHelp))->type_name("NAME");
    // The finiteness check stands beside the range because a NaN is neither below nor above a
    // bound.
    app.add_option("--seconds", "Game seconds to run before the screenshot (default 3)")
        ->type_name("T")
        ->check(FiniteNumber())
        ->check(CLI::Range(0.0, static_cast<double>(MAX_SECONDS)));
    app.add_option("--size", "Screenshot size in pixels (default 540x960)")->type_name("WxH");
    const std::string menuHelp = "Menu state of the main scene: " + MenuStateNames();
    app.add_option("--menu", std::as_const(menuHelp))->type_name("NAME");
    app.add_option("--battle",
                   "Campaign battle to open (the autopilot plays it in a screenshot); with --scene MainGame "
                   "the battle the information popup shows")
        ->type_name("N")
        ->check(CLI::PositiveNumber);
    app.add_option("--script", "Run this plain-text script headless and exit")->type_name("FILE");
    AddPlayCommand(app);
}

// 0 stands for no battle given, which RunScreenshot tells apart with battle > 0.
int BattleOption(const CLI::App& app) {
    const std::string text = OptionText(app, "--battle");
    return text.empty() ? 0 : std::stoi(text);
}

std::string ScriptOption(const CLI::App& app) {
    return OptionText(app, "--script");
}

bool ScreenshotRequested(const CLI::App& app) {
    return !OptionText(app, "--screenshot").empty();
}

// Checks the size and the folder before it starts a session, so a mistyped option ends the command
// early; then it opens one kind of scene, lets it run and saves the frame. The session is declared
// before the target, the world and the renderer, so its preferences and folder are torn down after
// them.
int RunScreenshot(const CLI::App& app, CommandContext& ctx) {
    const std::string sizeText = OptionText(app, "--size");
    const std::optional<Size> size = sizeText.empty() ? Size{} : ParseSize(sizeText);
    if (!size) {
        return Fail("--size must be WIDTHxHEIGHT with sides from " + std::to_string(MIN_SIDE) + " to " +
                    std::to_string(MAX_SIDE) + ", e.g. 540x960");
    }
    const std::string secondsText = OptionText(app, "--seconds");
    const float seconds = secondsText.empty() ? 3.0f : std::stof(secondsText);
    const std::filesystem::path file = OptionText(app, "--screenshot");
    std::error_code ec;
    // Made absolute first, because a bare name like shot.png has an empty parent path, which would
    // not pass as a folder.
    const std::filesystem::path folder = std::filesystem::absolute(file, ec).parent_path();
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        return Fail("cannot write '" + file.string() + "': its folder does not exist");
    }
    // Every scene may name catalogue entries, and none may write to the player's save.
    BattleSession session;
    std::string error;
    const int battle = BattleOption(app);
    std::string shown = SceneOption(app);
    const bool gameScene = shown == MAIN_SCENE || shown == LOADER_SCENE;
    const std::string menu = OptionText(app, "--menu");
    if (!menu.empty() && shown != MAIN_SCENE) return Fail("--menu needs --scene " + std::string(MAIN_SCENE));
    ctx.mSavesNothing = true;
    // The catalogue is demanded for battles, the main and loader scenes and the infinite scene;
    // other scenes may open without GameData. An empty error is how a failed Prepare shows, and
    // the exit code is then already in the context.
    if (!session.Start(ctx, error, battle > 0 || gameScene || shown == InfinitiGameMng::SCENE_NAME))
        return error.empty() ? ctx.mExitCode : Fail(error);

    platform::render::StartOffscreenMedia();
    RegisterSceneComponents();
    platform::Screen::SetSize(size->width, size->height);
    platform::render::OffscreenTarget target(size->width, size->height);
    if (!target.Ok()) return Fail("cannot make an offscreen frame: " + target.Error());
    platform::World world;
    platform::render::Renderer renderer(target.Renderer());
    renderer.Attach(world);
    // A menu is shown as a player who came through the intro and the guides sees it.
    if (gameScene && !menu.empty() && session.IsThrowAway()) tutorial::MarkAllDone();
    if (gameScene) {
        // This branch comes first, so --battle with the main scene is only the number handed to
        // the menu state. OpenGameScene runs the seconds itself, which is why the shared
        // StepSeconds below leaves these scenes out.
        if (!OpenGameScene(world, shown, menu, battle, seconds, error)) return Fail(error);
        if (!menu.empty()) shown += ", menu " + menu;
    } else if (shown == InfinitiGameMng::SCENE_NAME) {
        session.EnterAsPlayer(1);
        if (!world.Scenes().LoadSceneNow(shown, &error))
            return Fail("cannot load the scene '" + shown + "': " + error);
        // One step lets the scene's objects start before the run is moved to another level and the
        // pilot is added.
        world.Step();
        // The autopilot plays the run; --battle N starts it at level N.
        auto* mode = platform::FindComponentOn<InfinitiGameMng>(world, "GamePlayObjs/InfinitiGameMng");
        if (mode && battle > 1) mode->StartRunAt(battle);
        world.CreateObject("InfiniteAutopilot").AddComponent<InfiniteAutopilot>();
        if (battle > 1) shown += ", level " + std::to_string(battle);
    } else if (battle > 0) {
        // OpenBattle has already run the warm-up and two steps of the battle when it returns, so
        // the seconds start counting after those.
        if (!session.OpenBattle(world, battle, error))
            return Fail("cannot open battle " + std::to_string(battle) + ": " + error);
        AddAutopilot(world);
        shown = "battle " + std::to_string(battle);
    } else {
        session.EnterAsPlayer(1);
        if (!world.Scenes().LoadSceneNow(shown, &error))
            return Fail("cannot load the scene '" + shown + "': " + error);
    }
    if (!gameScene) world.StepSeconds(seconds);
    renderer.Render(world);
    if (!target.SavePng(file, &error)) return Fail("cannot write '" + file.string() + "': " + error);
    std::cout << "ironvale: wrote " << file.string() << " (" << size->width << "x" << size->height << ", "
              << shown << " after " << seconds << " s)\n";
    return 0;
}

}  // namespace app
