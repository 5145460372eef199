// The command line of `ironvale`: shared options and the registration of each command.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace platform {
class World;
}

namespace app {

/// Options every command takes, and the exit status the chosen command leaves.
struct CommandContext {
    std::string mAssets;             ///< --assets: folder of the game's data; found on its own when empty
    std::string mDataDir;            ///< --data-dir: saves and preferences; the usual folder when empty
    std::string mLogLevel = "warn";  ///< --log-level
    std::filesystem::path mExePath;  ///< argv[0], to find an installed assets folder
    int mExitCode = 0;
    /// The command keeps nothing (catalogue, duel, screenshot): a data folder it cannot use is a warning,
    /// and a temporary one stands in.
    bool mSavesNothing = false;

    /// Applies the shared options to the engine: log level, assets folder, data folder. On a bad
    /// option or a missing assets folder it prints one line on stderr, sets exit code 2 and returns false.
    bool Prepare();
};

/// Points the data folder at a new temporary folder, removed when the program ends.
bool UseScratchDataFolder();

/// Prints one line on stderr and returns the status for bad input (2).
int Fail(const std::string& line);

/// Refuses NaN and the infinities, which would pass every range check (a comparison with NaN is false)
/// and switch a time limit off. Put it before the option's range check.
const CLI::Validator& FiniteNumber();

/// Loads the game data catalogues. On a failure *problem is the one line naming the file, the field and
/// the value; the log's own copy of it is held back unless diagnostics (info or debug) were asked for,
/// so that the command's message is the only line.
bool LoadCatalogues(std::string& problem);
/// The folder of the animator controllers, every one of which is parsed at start.
inline constexpr const char* ANIMATOR_FOLDER = "Animators";
/// What a command that plays needs: the catalogues, then every animator controller and the new player's
/// profile checked; on a failure *problem is one line naming the file and the fault.
bool LoadGameData(std::string& problem);

void AddCatalogueCommand(CLI::App& app, CommandContext& ctx);
void AddProfileCommand(CLI::App& app, CommandContext& ctx);
/// `ironvale duel`: two armies fought out headless.
void AddDuelCommand(CLI::App& app, CommandContext& ctx);
/// `ironvale sim`: campaign battles played headless by the autopilot.
void AddSimCommand(CLI::App& app, CommandContext& ctx);
/// `ironvale sim --campaign A-B [--retries N]`: the campaign in order on one profile that grows between
/// battles.
struct CampaignOptions;
std::shared_ptr<CampaignOptions> AddCampaignOptions(CLI::App& sim);
bool CampaignRequested(const CampaignOptions& options);
/// --plot FILE was given (it draws a campaign run).
bool CampaignPlotRequested(const CampaignOptions& options);
/// --save-profile was given.
bool CampaignProfileSaveRequested(const CampaignOptions& options);
/// The --plot FILE given, or empty: the sim command's one picture option, for a campaign or an endless run.
const std::string& PlotFile(const CampaignOptions& options);
int RunCampaign(CommandContext& ctx, const CampaignOptions& options, const std::string& policyName,
                bool policyGiven, std::uint64_t seed, float maxSeconds);
/// `ironvale icon`: the desktop icon drawn into a PNG.
void AddIconCommand(CLI::App& app, CommandContext& ctx);
/// `ironvale replay FILE [--verify]`: a recorded battle played back.
void AddReplayCommand(CLI::App& app, CommandContext& ctx);

/// `ironvale sim --infinite [--levels N]`: the infinite mode played headless by its autopilot.
struct InfiniteSimArgs {
    bool mRequested = false;          ///< --infinite was given
    int mLevels = 10;                 ///< levels to win before the run stops
    int mStartLevel = 1;              ///< level the run starts at
    float mMaxLevelSeconds = 900.0f;  ///< a level running longer counts as lost
    int mRuns = 1;                    ///< runs played one after another on the same profile
};
/// Adds --infinite and its options to the sim command.
std::shared_ptr<InfiniteSimArgs> AddInfiniteSimOptions(CLI::App& sim);
/// Plays the runs; the exit status. The seed, policy, profile and plot are the sim command's own options.
int RunInfiniteSim(CommandContext& ctx, const InfiniteSimArgs& args, std::uint64_t seed,
                   const std::string& policyName, const std::string& profileFile,
                   const std::string& plotFile);

/// The scene a screenshot shows when --scene names none.
inline constexpr const char* DEFAULT_SCENE = "TestBattlefield";
/// The scene the game opens on: the loader, which opens the main scene.
inline constexpr const char* LOADER_SCENE = "Loader";
/// The main scene with the menus and the persistent managers.
inline constexpr const char* MAIN_SCENE = "MainGame";
/// The options of a run without a subcommand: --screenshot, --scene, --seconds, --size, --battle.
void AddScreenOptions(CLI::App& app);
/// A run without a subcommand: the screenshot when --screenshot is given, else the game window.
int RunGame(const CLI::App& app, CommandContext& ctx);
bool ScreenshotRequested(const CLI::App& app);
int RunScreenshot(const CLI::App& app, CommandContext& ctx);
/// --scene, or the default scene.
std::string SceneOption(const CLI::App& app);
/// Every component type that scene documents may name.
void RegisterSceneComponents();

/// The menu states of the main scene, for messages.
std::string MenuStateNames();
/// Opens a menu state of the running main scene: "main", "stage" (battle grid), "info" (the information
/// popup of `battle`, or of the current battle when 0), "settings", "shop" or "cards". False with the
/// reason when the scene has no main menu or the state is unknown.
bool EnterMenuState(platform::World& world, const std::string& state, int battle, std::string& problem);
/// The progression screens among the menu states; `number` picks the troop of "troop".
std::string ProgressionMenuStateNames();
bool IsProgressionMenuState(const std::string& state);
bool EnterProgressionMenuState(platform::World& world, const std::string& state, int number,
                               std::string& problem);

}  // namespace app
