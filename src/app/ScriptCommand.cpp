// Opening a campaign battle for the screen, and `ironvale --script FILE`: plain-text steps run headless.
#include "app/ScriptCommand.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <system_error>
#include <vector>

#include "app/ScriptParser.h"
#include "campaign/BattleAutopilot.h"
#include "campaign/BattleSimulation.h"
#include "campaign/BattlefieldMng.h"
#include "campaign/CountDownBtnCtrl.h"
#include "catalogue/BattleConfig.h"
#include "catalogue/Catalogue.h"
#include "features/DailyMission.h"
#include "infinite/InfiniteAutopilot.h"
#include "infinite/InfinitiGameMng.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/io/Random.h"
#include "platform/io/Resources.h"
#include "platform/render/Media.h"
#include "platform/render/Offscreen.h"
#include "platform/render/Renderer.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "services/AdsServiceMng.h"
#include "tutorial/TutorialPrefs.h"

namespace app {
namespace {

using BattlefieldComponent::BattlefieldMng;
using platform::GameObject;
using playerProfile::PlayerProfile;

/// Real seconds the main menu would have given the advertising service to load its first video.
constexpr float ADS_WARM_UP = 2.0f;
// A fixed seed makes the random rolls of a directly opened battle repeat from run to run.
constexpr std::uint64_t BATTLE_SEED = 1;
constexpr const char* INFINITE_PILOT = "InfiniteAutopilot";  ///< the object the infinite scene's pilot is on

std::filesystem::path MakeThrowAwayFolder() {
    std::random_device entropy;
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    // create_directory returns false without an error when the name is already taken, and the loop
    // then tries another number, up to 16 in all. A real error, from the temporary path or the
    // creation, sets ec and ends the loop at once.
    for (int attempt = 0; attempt < 16 && !ec; ++attempt) {
        std::filesystem::path candidate = base / ("ironvale-play-" + std::to_string(entropy()));
        if (std::filesystem::create_directory(candidate, ec)) return candidate;
    }
    return {};
}

constexpr const char* VIDEO_OVERLAY = "UI/Popups/AdsVideoOverlay";

/// What the main scene holds when a battle is entered: the advertising wrapper, warmed up, and the
/// battle manager with the level to fight.
void PrepareMainScene(platform::World& world, int battle) {
    platform::GameObject& wrapper = world.CreateObject(GameFeatures::AdsServiceMng::OBJECT_NAME);
    wrapper.AddComponent<GameFeatures::AdsServiceMng>();
    // The stand-in video's countdown screen goes where the wrapper goes, as in the main scene.
    platform::Resources::Instantiate(VIDEO_OVERLAY, &wrapper);
    world.CreateObject("BattlefieldMng").AddComponent<BattlefieldMng>().SetLevelID(battle);
    // Stops as soon as a reward video is ready and gives up after 2 s; the result is not looked
    // at, so the battle is opened either way.
    world.StepUntil(
        [] {
            GameFeatures::AdsServiceMng* ads = GameFeatures::AdsServiceMng::Instance();
            return ads && ads->IsRewardAdsReady();
        },
        ADS_WARM_UP);
}

}  // namespace

BattleSession::BattleSession() = default;

// Closes the preferences before their folder is removed. Only a folder this session made itself is
// deleted: with a data folder given from outside, mThrowAway is empty and the destructor returns
// early.
BattleSession::~BattleSession() {
    if (mStarted) platform::Preferences::Close();
    if (mThrowAway.empty()) return;
    platform::DataFolder::Clear();
    std::error_code ec;
    std::filesystem::remove_all(mThrowAway, ec);
}

// Sets up the data folder, the catalogue, the preferences and the profile, in that order. False
// with problem filled is for the caller to print; after a failed Prepare problem stays empty and
// ctx.mExitCode holds the code to return.
bool BattleSession::Start(CommandContext& ctx, std::string& problem, bool needCatalogue) {
    if (ctx.mDataDir.empty()) {
        mThrowAway = MakeThrowAwayFolder();
        if (mThrowAway.empty()) {
            problem = "cannot make a temporary data folder";
            ctx.mExitCode = 2;
            return false;
        }
        ctx.mDataDir = mThrowAway.string();
    }
    if (!ctx.Prepare()) return false;
    std::error_code ec;
    const bool hasGameData = std::filesystem::is_directory(platform::Resources::Root() / "GameData", ec);
    // A scene that can do without the catalogue goes on here with no preferences open and no
    // profile loaded; mStarted stays false, so the destructor does not close them. With GameData
    // present the rest runs even if it was not demanded.
    if (!needCatalogue && !hasGameData) return true;
    // Every return between here and the last lines is a failure with code 2; only full success
    // puts it back to 0.
    ctx.mExitCode = 2;
    if (!hasGameData) {
        problem = "a battle needs the game data, and the assets folder has no GameData";
        return false;
    }
    if (!LoadGameData(problem)) return false;
    platform::Preferences::Open(platform::DataFolder::File("prefs.json"));
    // Set as soon as the preferences are open, so that the destructor closes them even if the
    // default profile turns out to be missing.
    mStarted = true;
    // A given data folder is loaded as it is. For a throw-away folder the default profile is only
    // parsed into mStartingProfile, and EnterAsPlayer later copies it over the shared one.
    if (mThrowAway.empty()) {
        PlayerProfile::Instance().LoadData();
        GameFeatures::DailyMissionSystem::Instance().InitMissionConfig();
    } else {
        const std::optional<std::string> defaults =
            platform::Resources::LoadText(PlayerProfile::DEFAULT_PROFILE);
        if (!defaults) {
            problem = "the default profile resource is missing";
            return false;
        }
        mStartingProfile.emplace();
        mStartingProfile->IniPlayerProfile(*defaults);
    }
    ctx.mExitCode = 0;
    return true;
}

void BattleSession::EnterAsPlayer(int reachedBattle) {
    // Empty when the session runs on a given data folder: the profile and preferences found there
    // are then left as they are.
    if (!mStartingProfile) return;
    // The throw-away player has just reached this battle, whatever ran before it.
    PlayerProfile::Instance() = *mStartingProfile;
    PlayerProfile::Instance().mInitialDone = true;
    // With a default profile at battle 1, opening battle 7 gives max(1, 7) = 7; a default profile
    // that starts further on is not set back.
    PlayerProfile::Instance().mCurrentBattleID = std::max(mStartingProfile->mCurrentBattleID, reachedBattle);
    // Cleared before the guides are marked done, so whatever the marking stores is not wiped
    // again.
    platform::Preferences::DeleteAll();
    tutorial::MarkAllDone();
}

// Expects a session whose Start loaded the catalogue, and a fresh world, which first gets the main
// scene's objects and then the battle scene. False may leave that world half built, so
// ScriptRunner::OpenBattle throws it away.
bool BattleSession::OpenBattle(platform::World& world, int battle, std::string& problem) {
    // Asked first, so an unknown number fails before the profile, the preferences or the world are
    // touched.
    if (!battleConfig::BattleConfigMng::Instance().GetBattleById(battle)) {
        problem = "the catalogue has no battle " + std::to_string(battle);
        return false;
    }
    EnterAsPlayer(battle);
    platform::Random::Shared().Seed(BATTLE_SEED);
    PrepareMainScene(world, battle);
    if (!world.Scenes().LoadSceneNow(campaignSim::BATTLE_SCENE, &problem)) {
        problem = "cannot load the battle scene: " + problem;
        return false;
    }
    // A battle opened directly is fought by someone who knows the game: the first-battle guide stays away.
    if (GameObject* guide = world.FindIncludingInactive("FistBattleTutorial")) guide->SetActive(false);
    // The battle is built when the scene's objects start, in its first frame; what that frame makes (the
    // offered boosters) starts in the next one and only then takes taps.
    world.Step();
    world.Step();
    const BattlefieldMng* built = BattlefieldMng::Instance();
    // Loading can succeed without the wanted battle being there, so the manager is asked which one
    // it built; any other id is a failure too.
    if (!built || !built->GetBattleConfig() || built->GetBattleConfig()->mId != battle) {
        problem = "battle " + std::to_string(battle) + " could not be built";
        return false;
    }
    return true;
}

void AddAutopilot(platform::World& world) {
    // ScriptRunner::Autopilot finds this object again by its name to switch the pilot off, so the
    // two strings must stay the same.
    world.CreateObject("BattleAutopilot").AddComponent<BattleAutopilot>();
}

namespace {

/// The infinite mode's autopilot, playing as a steady player would.
void AddInfiniteAutopilot(platform::World& world) {
    world.CreateObject(INFINITE_PILOT).AddComponent<InfiniteAutopilot>().mPolicy =
        InfiniteAutopilot::ePolicy::STEADY;
}

/// How one script line ended.
struct LineResult {
    // Failed is a step that did not come true and Bad a line that could not be run as written;
    // Report turns them into exit codes 1 and 2. Quit ends the script with success.
    enum class Kind { Done, Failed, Bad, Quit };
    Kind kind = Kind::Done;
    std::string reason;
};

LineResult Done() {
    return {};
}
LineResult Failed(std::string reason) {
    return {LineResult::Kind::Failed, std::move(reason)};
}
LineResult Bad(std::string reason) {
    return {LineResult::Kind::Bad, std::move(reason)};
}

// The whole text has to be the number: "12" gives 12, while "12a", " 12" and an empty text are
// refused.
bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, out);
    return parsed.ec == std::errc() && parsed.ptr == end;
}

// Plays parsed steps one after another on at most one world. Start must have succeeded before Run,
// because NewWorld attaches the renderer made there. The session is held by reference and has to
// outlive the runner.
class ScriptRunner {
  public:
    ScriptRunner(BattleSession& session, std::filesystem::path folder)
        : mSession(session), mFolder(std::move(folder)) {}

    /// Starts the offscreen frame the shots and the UI's hit tests use.
    bool Start(std::string& problem) {
        platform::render::StartOffscreenMedia();
        mTarget = std::make_unique<platform::render::OffscreenTarget>(platform::Screen::DEFAULT_WIDTH,
                                                                      platform::Screen::DEFAULT_HEIGHT);
        if (!mTarget->Ok()) {
            problem = "cannot make an offscreen frame: " + mTarget->Error();
            return false;
        }
        mRenderer = std::make_unique<platform::render::Renderer>(mTarget->Renderer());
        return true;
    }

    /// Runs one checked step. Every step but the ones that open a world or end the run needs a world:
    /// without a `battle` line the script plays the game from its launch.
    LineResult Run(const script::Step& step) {
        using script::Command;
        // These commands are dealt with before a world is demanded: battle and relaunch make their
        // own, quit ends the run, and autopilot and seed can be set ahead, so a script may begin
        // with them without launching the game.
        switch (step.command) {
            case Command::Battle:
                return OpenBattle(step.battle);
            case Command::Quit:
                return {LineResult::Kind::Quit, {}};
            case Command::Relaunch:
                // The game closed and started again on the same data folder: the saves and preferences stay.
                return OpenLoader();
            case Command::Autopilot:
                return Autopilot(step.on);
            case Command::Seed:
                return Seed(step.seed);
            default:
                break;
        }
        if (!mWorld) {
            // The first step that needs a world opens the loader scene, and a failure there is
            // reported as the failure of that step.
            if (LineResult opened = OpenLoader(); opened.kind != LineResult::Kind::Done) return opened;
        }
        const std::string& target = step.Target();
        switch (step.command) {
            case Command::WaitUntilVisible:
                return WaitUntilVisible(target, step.seconds, step.words[2]);
            case Command::WaitUntilScene:
                return WaitUntilScene(target, step.seconds, step.words[2]);
            case Command::ExpectScene:
                return ExpectScene(target);
            case Command::Menu:
                return Menu(target);
            case Command::Tap:
                return Tap(target);
            case Command::TapWorld:
                return TapWorld(step.x, step.z, step.words[1], step.words[2]);
            case Command::Wait:
                mWorld->StepSeconds(step.seconds);
                return Done();
            case Command::Key:
                return Key(target);
            case Command::ExpectVisible:
                return ExpectVisible(target, true);
            case Command::ExpectHidden:
                return ExpectVisible(target, false);
            case Command::ExpectText:
                return ExpectText(target, step.text);
            case Command::Shot:
                return Shot(target);
            default:
                return Bad("wrong arguments for '" + step.words.front() + "'");
        }
    }

  private:
    void NewWorld() {
        // The old world is destroyed before the new one is made, so two never exist side by side;
        // assigning directly would build the new one first.
        mWorld.reset();
        mWorld = std::make_unique<platform::World>();
        mRenderer->Attach(*mWorld);
        // Every battle scene the game opens from now on gets the autopilot while it is switched on.
        mWorld->Scenes().sceneLoaded.Subscribe([this](const std::string& scene, platform::LoadSceneMode) {
            if (mAutopilot && scene == campaignSim::BATTLE_SCENE) AddAutopilot(*mWorld);
            if (mAutopilot && scene == InfinitiGameMng::SCENE_NAME) AddInfiniteAutopilot(*mWorld);
        });
    }

    LineResult OpenBattle(int battle) {
        NewWorld();
        std::string problem;
        if (!mSession.OpenBattle(*mWorld, battle, problem)) {
            mWorld.reset();
            return Failed(problem);
        }
        if (mAutopilot) AddAutopilot(*mWorld);
        return Done();
    }

    LineResult OpenLoader() {
        NewWorld();
        std::string problem;
        if (!mWorld->Scenes().LoadSceneNow(LOADER_SCENE, &problem)) {
            mWorld.reset();
            return Failed("cannot open the game: " + problem);
        }
        return Done();
    }

    LineResult Autopilot(bool on) {
        const std::string scene = mWorld ? mWorld->Scenes().ActiveSceneName() : std::string();
        // The test for !mAutopilot keeps a repeated switching on from putting another pilot into
        // the same scene.
        if (on && !mAutopilot && scene == campaignSim::BATTLE_SCENE) AddAutopilot(*mWorld);
        if (on && !mAutopilot && scene == InfinitiGameMng::SCENE_NAME) AddInfiniteAutopilot(*mWorld);
        for (const char* name : {"BattleAutopilot", INFINITE_PILOT}) {
            // The condition reads as (!on && mWorld) ? Find : nullptr, so nothing is removed when
            // switching on or without a world. Both names are tried because either kind of scene
            // may be open.
            if (GameObject* pilot = !on && mWorld ? mWorld->Find(name) : nullptr)
                mWorld->DestroyImmediate(*pilot);
        }
        mAutopilot = on;
        return Done();
    }

    /// The game's random source starts again from a seed: the rolls after it (a pack, a chest) are the
    /// same however many numbers the battles before took.
    static LineResult Seed(int seed) {
        platform::Random::Shared().Seed(static_cast<std::uint64_t>(seed));
        return Done();
    }

    LineResult WaitUntilVisible(const std::string& path, float seconds, const std::string& text) {
        const bool shown = mWorld->StepUntil(
            [&] {
                // Looked up afresh at each check, because the object may be made or replaced while
                // the world runs.
                GameObject* object = Resolve(path);
                return object && object->ActiveInHierarchy();
            },
            seconds);
        if (!shown) return Failed("'" + path + "' was not visible within " + text + " s");
        return Done();
    }

    LineResult WaitUntilScene(const std::string& scene, float seconds, const std::string& text) {
        const bool reached =
            mWorld->StepUntil([&] { return mWorld->Scenes().ActiveSceneName() == scene; }, seconds);
        if (!reached) return Failed("the scene '" + scene + "' did not open within " + text + " s");
        return Done();
    }

    LineResult ExpectScene(const std::string& scene) {
        const std::string& active = mWorld->Scenes().ActiveSceneName();
        if (active != scene) return Failed("the scene is '" + active + "', not '" + scene + "'");
        return Done();
    }

    LineResult Menu(const std::string& state) {
        std::string problem;
        if (!EnterMenuState(*mWorld, state, 0, problem)) return Failed(problem);
        return Done();
    }

    /// A scene path; a part "#N" stands for the N-th child, for objects the game names at run time (the
    /// offered boosters).
    GameObject* Resolve(const std::string& path) const {
        // A path without # goes to the world's own lookup in one piece. Otherwise "A/B/#2" is
        // walked part by part: the world finds A, ChildOf finds B below it and then the child with
        // index 2, the third one. A part that finds nothing ends the walk with null.
        if (path.find('#') == std::string::npos) return mWorld->FindIncludingInactive(path);
        std::istringstream parts(path);
        std::string part;
        std::getline(parts, part, '/');
        GameObject* object = mWorld->FindIncludingInactive(part);
        while (object && std::getline(parts, part, '/')) object = ChildOf(*object, part);
        return object;
    }

    static GameObject* ChildOf(GameObject& parent, const std::string& part) {
        platform::Transform& transform = parent.GetTransform();
        int index = -1;
        // Counting starts at 0, so a parent with 3 children takes #0 to #2; #3, #-1 and #x all
        // give null.
        if (part.starts_with('#')) {
            if (!ParseInt(part.substr(1), index) || index < 0 || index >= transform.ChildCount())
                return nullptr;
            return &transform.GetChild(index)->GetGameObject();
        }
        platform::Transform* child = transform.Find(part);
        return child ? &child->GetGameObject() : nullptr;
    }

    platform::ui::InputRouter& Router() { return mWorld->System<platform::ui::InputRouter>(); }

    // Each check has its own message, so the script's reader learns why the object could not be
    // pressed. The tap itself goes through the input router at a screen position, like a finger,
    // and not to the object directly.
    LineResult Tap(const std::string& path) {
        GameObject* object = Resolve(path);
        if (!object) return Failed("no object at '" + path + "'");
        if (!object->ActiveInHierarchy()) return Failed("'" + path + "' is not visible");
        const auto* selectable = object->GetComponent<platform::ui::Selectable>();
        if (selectable && !selectable->IsInteractable()) return Failed("'" + path + "' is not interactable");
        // A skill or boost button still cooling down takes the finger but does nothing.
        const auto* cooldown = object->GetComponent<CountDownBtnCtrl>();
        if (cooldown && !cooldown->IsReady())
            return Failed("'" + path + "' is not interactable (cooling down)");
        const auto* rect = object->GetComponent<platform::ui::RectTransform>();
        const std::optional<platform::Vector2> point =
            rect ? rect->ScreenPivot(platform::Screen::Size()) : std::nullopt;
        if (!point) return Failed("'" + path + "' is not on the screen");
        GameObject* took = Router().Tap(*point);
        // The router says which object took the finger. Another one, such as a popup lying over
        // the button, makes the step fail, though the tap has already been delivered by then.
        if (took != object) {
            return Failed("a finger on '" + path + "' presses " +
                          (took ? "'" + took->Name() + "'" : "nothing") + " instead");
        }
        return Done();
    }

    LineResult TapWorld(float x, float z, const std::string& xText, const std::string& zText) {
        // The point is taken at height 0. What the tap hits is not checked, unlike in Tap; only a
        // point off the screen fails.
        const std::optional<platform::Vector2> point = platform::ui::WorldToScreenPoint(
            *mWorld, platform::Vector3{x, 0.0f, z}, platform::Screen::Size());
        if (!point) return Failed("the point (" + xText + ", " + zText + ") is not on the screen");
        Router().Tap(*point);
        return Done();
    }

    LineResult Key(const std::string& name) {
        Router().KeyDown(name);
        Router().Flush();
        Router().KeyUp(name);
        Router().Flush();
        return Done();
    }

    LineResult ExpectVisible(const std::string& path, bool visible) {
        GameObject* object = Resolve(path);
        // A missing object fails the check for hidden as well: hidden means that it exists and is
        // inactive, which keeps a mistyped path from passing.
        if (!object) return Failed("no object at '" + path + "'");
        if (object->ActiveInHierarchy() != visible)
            return Failed("'" + path + "' is " + (visible ? "hidden" : "visible"));
        return Done();
    }

    LineResult ExpectText(const std::string& path, const std::string& expected) {
        GameObject* object = Resolve(path);
        const auto* text = object ? object->GetComponent<platform::ui::Text>() : nullptr;
        if (!text) return Failed("no text at '" + path + "'");
        if (text->mText != expected)
            return Failed("'" + path + "' reads \"" + text->mText + "\", not \"" + expected + "\"");
        return Done();
    }

    LineResult Shot(const std::string& name) {
        // The name was checked to stay inside the folder when the script was read.
        const std::filesystem::path file = mFolder / name;
        std::error_code ec;
        if (!std::filesystem::is_directory(file.parent_path(), ec))
            return Failed("cannot write '" + name + "': its folder does not exist");
        mRenderer->Render(*mWorld);
        std::string error;
        if (!mTarget->SavePng(file, &error)) return Failed("cannot write '" + name + "': " + error);
        return Done();
    }

    BattleSession& mSession;
    std::filesystem::path mFolder;  ///< the script's folder: shots go there
    // These three depend on each other in this order, and members are destroyed in reverse: the
    // world goes first, then the renderer, then the target it draws into.
    std::unique_ptr<platform::render::OffscreenTarget> mTarget;
    std::unique_ptr<platform::render::Renderer> mRenderer;
    std::unique_ptr<platform::World> mWorld;  ///< the open battle or game; a new `battle` replaces it
    bool mAutopilot = false;                  ///< the autopilot plays the player's side of every battle
};

/// The script's text, read whole when it is a regular file of at most the script size.
std::optional<std::string> ReadScript(const std::filesystem::path& script, std::string& problem) {
    std::error_code ec;
    // ec is tested last because file_size reports through it, and the size only means something
    // when ec stayed clear. The regular-file test keeps folders and pipes from being read.
    if (!std::filesystem::is_regular_file(script, ec) ||
        std::filesystem::file_size(script, ec) > script::MAX_SCRIPT_BYTES || ec) {
        problem = "'" + script.string() + "' is not a readable file of at most 1 MiB";
        return std::nullopt;
    }
    std::ifstream in(script, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file passes: copying nothing marks the string stream as failed, not in, and the
    // result is an empty script text.
    if (!in || in.bad()) {
        problem = "'" + script.string() + "' cannot be read";
        return std::nullopt;
    }
    return std::move(text).str();
}

int Report(const std::filesystem::path& script, std::size_t lineNumber, const LineResult& result) {
    std::cerr << "ironvale: " << script.filename().string() << " line " << lineNumber << ": " << result.reason
              << "\n";
    return result.kind == LineResult::Kind::Bad ? 2 : 1;
}

}  // namespace

int RunScript(const std::filesystem::path& script, CommandContext& ctx) {
    std::string problem;
    const std::optional<std::string> text = ReadScript(script, problem);
    if (!text) return Fail("script: " + problem);
    // The whole script is checked before the game starts: a bad line stops it before any step runs.
    script::ParseError error;
    const std::optional<std::vector<script::Step>> steps = script::ParseScript(*text, &error);
    if (!steps) {
        if (error.line == 0) return Fail("script: " + error.reason);
        return Report(script, error.line, Bad(error.reason));
    }
    // Declared before the runner, so that the runner and its world are gone before the session
    // closes the preferences and removes its folder.
    BattleSession session;
    if (!session.Start(ctx, problem)) return problem.empty() ? ctx.mExitCode : Fail("script: " + problem);
    std::error_code ec;
    // Made absolute, because a script given as a bare name has an empty parent path, and shots are
    // placed in this folder.
    ScriptRunner runner(session, std::filesystem::absolute(script, ec).parent_path());
    if (!runner.Start(problem)) return Fail("script: " + problem);
    for (const script::Step& step : *steps) {
        platform::log::Debug("script line " + std::to_string(step.line) + ": " + script::StepText(step));
        const LineResult result = runner.Run(step);
        if (result.kind == LineResult::Kind::Quit) break;
        if (result.kind != LineResult::Kind::Done) return Report(script, step.line, result);
    }
    return 0;
}

}  // namespace app
