// `ironvale sim --infinite`: plays the infinite mode headless with the autopilot, one run or several in a
// row, and prints one JSON line per level, then the highest level won.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "app/Commands.h"
#include "app/InfinitePlot.h"
#include "app/ThrowAway.h"
#include "catalogue/Catalogue.h"
#include "features/DailyMission.h"
#include "infinite/InfiniteSimulation.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Preferences.h"
#include "platform/io/Resources.h"
#include "platform/io/SaveFile.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileCodec.h"
#include "shell/RegisterGame.h"

namespace app {
namespace {

using playerProfile::PlayerProfile;

/// The middle of the levels the runs reached (the lower middle of an even count).
int MedianLevel(std::vector<int> levels) {
    // Without this, size() - 1 would wrap around on an empty vector and index far outside it.
    if (levels.empty()) return 0;
    std::sort(levels.begin(), levels.end());
    // Four levels 7, 3, 9, 5 sort to 3, 5, 7, 9 and index 3 / 2 = 1 gives 5; with three levels,
    // index 1 is the exact middle. The vector is the function's own copy, so the caller's stays in
    // run order for "levels_reached".
    return levels[(levels.size() - 1) / 2];
}

/// `player` names whose profile the runs start from: a new player's, or a saved one's file name.
std::string PlotTitle(const InfiniteSimArgs& args, std::uint64_t seed, const std::string& policyName,
                      const std::string& player) {
    return "Endless mode: " + std::to_string(args.mRuns) + (args.mRuns == 1 ? " run" : " runs") +
           " from level " + std::to_string(args.mStartLevel) + ", seed " + std::to_string(seed) + ", " +
           policyName + " player, " + player;
}

// The data folder is tested first; RunInfiniteSim has by then refused a profile file given
// together with it. Only the file's name goes into the title, without its folders.
std::string PlayerOfRuns(const std::string& profileFile, bool ownDataDir) {
    if (ownDataDir) return "the data folder's profile";
    if (profileFile.empty()) return "new profile";
    return "profile " + std::filesystem::path(profileFile).filename().string();
}

// Expects the game data, preferences and PlayerProfile::Instance() to be set up already, as
// RunInfiniteSim does. The profile is not put back between runs here, so they all play on that one
// instance.
int PlayRuns(const InfiniteSimArgs& args, std::uint64_t seed, InfiniteAutopilot::ePolicy policy,
             const std::string& policyName, const std::string& plotFile, const std::string& player) {
    RegisterGameComponents(platform::ComponentRegistry::Global());
    std::vector<int> reached;
    std::vector<std::vector<infiniteSim::LevelResult>> runs;
    std::size_t levelsPlayed = 0;
    for (int run = 1; run <= args.mRuns; ++run) {
        infiniteSim::SimOptions options;
        options.mLevels = args.mLevels;
        options.mStartLevel = args.mStartLevel;
        // Each run draws afresh, as a player's next run would; the same seed plays the same runs.
        options.mSeed = seed + static_cast<std::uint64_t>(run - 1);
        options.mPolicy = policy;
        options.mMaxLevelSeconds = args.mMaxLevelSeconds;
        const infiniteSim::SimResult result =
            infiniteSim::RunInfinite(options, [&args, run](const infiniteSim::LevelResult& level) {
                nlohmann::ordered_json line;
                // ordered_json keeps insertion order, so "run" leads the line and the level's own
                // keys follow. A single run leaves it out.
                if (args.mRuns > 1) line["run"] = run;
                line.update(infiniteSim::ToJson(level));
                // The flush lets a program reading through a pipe see each level as it is
                // reported, not when the buffer fills.
                std::cout << line.dump() << "\n" << std::flush;
            });
        // A failed run ends the whole command: the level lines already printed stay, but no
        // summary or picture follows.
        if (!result.mError.empty()) return Fail("sim --infinite: " + result.mError);
        reached.push_back(result.mHighestLevel);
        levelsPlayed += result.mLevels.size();
        runs.push_back(result.mLevels);
    }
    nlohmann::ordered_json summary;
    if (args.mRuns > 1) {
        summary["runs"] = args.mRuns;
        summary["levels_reached"] = reached;
        summary["median_level"] = MedianLevel(reached);
    }
    summary["levels_played"] = levelsPlayed;
    // Dereferencing max_element needs at least one run, which the 1..1000 check on --runs
    // guarantees.
    summary["highest_level"] = *std::max_element(reached.begin(), reached.end());
    std::cout << summary.dump() << "\n";
    // The JSON is already out at this point, so a picture that fails changes the exit status but
    // loses none of the results.
    if (plotFile.empty()) return 0;
    std::string error;
    if (!SaveInfinitePlot(GatherLevels(runs, args.mStartLevel), PlotTitle(args, seed, policyName, player),
                          plotFile, &error))
        return Fail("sim: --plot: " + error);
    return 0;
}

}  // namespace

// The options write into the returned object when the command line is parsed, so the caller must
// hold the pointer until then and read the fields only afterwards.
std::shared_ptr<InfiniteSimArgs> AddInfiniteSimOptions(CLI::App& sim) {
    auto args = std::make_shared<InfiniteSimArgs>();
    sim.add_flag("--infinite", args->mRequested, "Play the infinite mode instead of campaign battles");
    sim.add_option("--levels", args->mLevels, "Infinite mode: levels to win before stopping")
        ->check(CLI::Range(1, 100000))
        ->capture_default_str();
    sim.add_option("--start-level", args->mStartLevel,
                   "Infinite mode: start the run at this level (base troops and one roll against its wave)")
        ->check(CLI::Range(1, 100000))
        ->capture_default_str();
    sim.add_option("--runs", args->mRuns,
                   "Infinite mode: runs played one after another on the same player, each to its defeat or "
                   "--levels won")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    // FiniteNumber stands beside Range because a NaN compares false against both bounds.
    sim.add_option("--max-level-seconds", args->mMaxLevelSeconds,
                   "Infinite mode: game seconds after which a level counts as lost")
        ->check(FiniteNumber())
        ->check(CLI::Range(1.0f, 36000.0f))
        ->capture_default_str();
    return args;
}

// Arguments are checked before anything is created or loaded. After that the order matters: the
// data folder is settled first, then the game data, the preferences and the profile are loaded,
// and only then do the runs start.
int RunInfiniteSim(CommandContext& ctx, const InfiniteSimArgs& args, std::uint64_t seed,
                   const std::string& policyName, const std::string& profileFile,
                   const std::string& plotFile) {
    InfiniteAutopilot::ePolicy policy;
    if (!InfiniteAutopilot::ParsePolicy(policyName, policy)) {
        return Fail("sim: unknown policy '" + policyName + "' (use commander, steady, rush or idle)");
    }
    // Remembered now because mDataDir is filled in below for a temporary folder too, and could no
    // longer tell the two cases apart.
    const bool ownDataDir = !ctx.mDataDir.empty();
    if (ownDataDir && !profileFile.empty()) return Fail("sim: give --data-dir or --profile, not both");
    // Checked before the runs, so a mistyped folder is reported at once and not after a long
    // simulation.
    if (std::string problem; !PlotFolderExists(plotFile, problem)) return Fail("sim: --plot: " + problem);
    // Declared at function level, not inside the branch below, so that it outlives the runs and
    // the closing of the preferences.
    ThrowAwayFolder folder("ironvale-infinite");
    if (!ownDataDir) {
        if (folder.Path().empty()) return Fail("sim: cannot make a temporary data folder");
        // Has to happen before Prepare, which takes the context with the folder already in it.
        ctx.mDataDir = folder.Path().string();
    }
    if (!ctx.Prepare()) return ctx.mExitCode;
    if (std::string problem; !LoadGameData(problem)) return Fail("sim: " + problem);
    platform::Preferences::Open(platform::DataFolder::File("prefs.json"));
    if (ownDataDir) {
        PlayerProfile::Instance().LoadData();
    } else {
        std::string problem;
        std::optional<PlayerProfile> start = ThrowAwayProfile(profileFile, problem);
        if (!start) {
            // The preferences are open from here on, so a return added below this point must close
            // them as well.
            platform::Preferences::Close();
            return Fail("sim: " + problem);
        }
        // A new player of the endless mode is past the first-launch guide; a saved one says for itself.
        if (profileFile.empty()) start->mInitialDone = true;
        // The runs play on the shared instance, so the starting profile is copied into it rather
        // than passed along.
        PlayerProfile::Instance() = *start;
    }
    GameFeatures::DailyMissionSystem::Instance().InitMissionConfig();
    const int status =
        PlayRuns(args, seed, policy, policyName, plotFile, PlayerOfRuns(profileFile, ownDataDir));
    // Reached whether the runs succeeded or failed. The preferences close while the temporary
    // folder still exists, and the DataFolder setting is cleared before `folder` goes out of
    // scope.
    platform::Preferences::Close();
    if (!ownDataDir) platform::DataFolder::Clear();
    return status;
}

}  // namespace app
