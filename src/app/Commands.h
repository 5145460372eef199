// The command line of `ironvale`: shared options and the registration of each command.
#pragma once

#include <CLI/CLI.hpp>

#include <filesystem>
#include <string>

namespace app {

/// Options every command takes, and the exit status the chosen command leaves.
struct CommandContext {
    std::string mAssets;             ///< --assets: folder of the game's data; found on its own when empty
    std::string mDataDir;            ///< --data-dir: saves and preferences; the usual folder when empty
    std::string mLogLevel = "warn";  ///< --log-level
    std::filesystem::path mExePath;  ///< argv[0], to find an installed assets folder
    int mExitCode = 0;

    /// Applies the shared options to the engine: log level, assets folder, data folder. On a bad
    /// option or a missing assets folder it prints one line on stderr, sets exit code 2 and returns false.
    bool Prepare();
};

/// Prints one line on stderr and returns the status for bad input (2).
int Fail(const std::string& line);

void AddCatalogueCommand(CLI::App& app, CommandContext& ctx);
void AddProfileCommand(CLI::App& app, CommandContext& ctx);
/// `ironvale duel`: two armies fought out headless.
void AddDuelCommand(CLI::App& app, CommandContext& ctx);
/// `ironvale sim`: campaign battles played headless by the autopilot.
void AddSimCommand(CLI::App& app, CommandContext& ctx);

/// The scene shown when --scene names none, until the game's own scenes exist.
inline constexpr const char* DEFAULT_SCENE = "TestBattlefield";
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

}  // namespace app
