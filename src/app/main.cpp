// Entry point of the `ironvale` executable: parses the command line and runs the chosen command.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/Commands.h"
#include "catalogue/Catalogue.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/StateHook.h"
#include "platform/io/BuildInfo.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "profile/DefaultProfileCheck.h"
#include "shell/RegisterGame.h"

namespace app {

int Fail(const std::string& line) {
    std::cerr << "ironvale: " << line << "\n";
    return 2;
}

const CLI::Validator& FiniteNumber() {
    static const CLI::Validator finite(
        [](std::string& text) -> std::string {
            double value = 0.0;
            const char* end = text.data() + text.size();
            const auto parsed = std::from_chars(text.data(), end, value);
            if (parsed.ec == std::errc() && parsed.ptr == end && !std::isfinite(value)) {
                return "'" + text + "' is not a finite number";
            }
            return {};
        },
        "FINITE");
    return finite;
}

namespace {

/// A temporary data folder for a command that saves nothing, removed when the program ends.
class ScratchDataFolder {
  public:
    // The data folder's own path may be gone by now (statics end in any order), so only the files go.
    ~ScratchDataFolder() {
        if (mPath.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    bool Make() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ironvale-scratch-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return false;
        mPath = pattern;
        return platform::DataFolder::Set(mPath);
    }

  private:
    std::filesystem::path mPath;
};

}  // namespace

bool UseScratchDataFolder() {
    static ScratchDataFolder scratch;
    return scratch.Make();
}

bool LoadCatalogues(std::string& problem) {
    const platform::log::Level level = platform::log::GetLevel();
    if (level > platform::log::Level::Info) platform::log::SetLevel(platform::log::Level::Off);
    const bool loaded = catalogue::LoadAll(&problem);
    platform::log::SetLevel(level);
    return loaded;
}

bool LoadGameData(std::string& problem) {
    if (!LoadCatalogues(problem)) return false;
    // The hooks the controllers name are the game's: registered first (registering again replaces).
    RegisterGameComponents(platform::ComponentRegistry::Global());
    // Checked after the catalogues, which the default profile's troops are looked up in.
    return platform::AnimatorController::CheckFolder(ANIMATOR_FOLDER, &problem,
                                                     &platform::StateHookRegistry::Global()) &&
           playerProfile::CheckDefaultProfileResource(&problem);
}

bool CommandContext::Prepare() {
    platform::log::Level level;
    if (!platform::log::ParseLevel(mLogLevel, level)) {
        mExitCode = Fail("unknown log level '" + mLogLevel + "' (use debug, info, warn, error or off)");
        return false;
    }
    platform::log::SetLevel(level);
    const std::filesystem::path assets = platform::Resources::Locate(mAssets, mExePath);
    std::error_code ec;
    if (assets.empty() || !std::filesystem::is_directory(assets, ec)) {
        mExitCode = Fail(mAssets.empty() ? "cannot find the game's assets folder (give it with --assets DIR)"
                                         : "assets folder '" + mAssets + "' does not exist");
        return false;
    }
    platform::Resources::SetRoot(assets);
    platform::log::Info("assets: " + assets.string());
    std::string error;
    if (platform::DataFolder::Set(platform::DataFolder::Resolve(mDataDir), &error)) return true;
    if (mSavesNothing && UseScratchDataFolder()) {
        // Said once: the command has nothing to keep, so it goes on with a folder of its own.
        platform::log::Warn("cannot use the data folder (" + error + "); this run keeps nothing");
        return true;
    }
    mExitCode = Fail("cannot use the data folder: " + error);
    return false;
}

}  // namespace app

int main(int argc, char** argv) {
    app::CommandContext ctx;
    ctx.mExePath = platform::Resources::ExecutablePath(argc > 0 ? argv[0] : nullptr);
    CLI::App cli{"Ironvale: a real-time army battle game.", "ironvale"};
    cli.set_version_flag("--version", std::string("ironvale ") + platform::GameVersion());
    cli.add_option("--assets", ctx.mAssets, "Folder of the game's data (templates, scenes, catalogues)");
    cli.add_option("--data-dir", ctx.mDataDir, "Folder for saves and preferences");
    cli.add_option("--log-level", ctx.mLogLevel, "debug, info, warn, error or off")->capture_default_str();
    cli.require_subcommand(0, 1);

    app::AddCatalogueCommand(cli, ctx);
    app::AddProfileCommand(cli, ctx);
    app::AddDuelCommand(cli, ctx);
    app::AddSimCommand(cli, ctx);
    app::AddIconCommand(cli, ctx);
    app::AddReplayCommand(cli, ctx);
    app::AddScreenOptions(cli);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end here too; a real mistake is one line naming the option.
        if (e.get_exit_code() == 0) return cli.exit(e);
        return app::Fail(e.what());
    }
    if (cli.get_subcommands().empty()) return app::RunGame(cli, ctx);
    return ctx.mExitCode;
}
