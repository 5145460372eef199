// `ironvale sim --infinite`: plays the infinite mode headless with the autopilot and prints one JSON line per
// level, then the highest level won.
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "app/Commands.h"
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

int PlayRun(const InfiniteSimArgs& args, std::uint64_t seed, InfiniteAutopilot::ePolicy policy) {
    infiniteSim::SimOptions options;
    options.mLevels = args.mLevels;
    options.mStartLevel = args.mStartLevel;
    options.mSeed = seed;
    options.mPolicy = policy;
    options.mMaxLevelSeconds = args.mMaxLevelSeconds;
    RegisterGameComponents(platform::ComponentRegistry::Global());
    const infiniteSim::SimResult result =
        infiniteSim::RunInfinite(options, [](const infiniteSim::LevelResult& level) {
            std::cout << infiniteSim::ToJson(level).dump() << "\n" << std::flush;
        });
    if (!result.mError.empty()) return Fail("sim --infinite: " + result.mError);
    nlohmann::ordered_json summary;
    summary["levels_played"] = result.mLevels.size();
    summary["highest_level"] = result.mHighestLevel;
    std::cout << summary.dump() << "\n";
    return 0;
}

}  // namespace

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
    sim.add_option("--max-level-seconds", args->mMaxLevelSeconds,
                   "Infinite mode: game seconds after which a level counts as lost")
        ->check(FiniteNumber())
        ->check(CLI::Range(1.0f, 36000.0f))
        ->capture_default_str();
    return args;
}

int RunInfiniteSim(CommandContext& ctx, const InfiniteSimArgs& args, std::uint64_t seed,
                   const std::string& policyName, const std::string& profileFile) {
    InfiniteAutopilot::ePolicy policy;
    if (!InfiniteAutopilot::ParsePolicy(policyName, policy)) {
        return Fail("sim: unknown policy '" + policyName + "' (use commander, steady, rush or idle)");
    }
    const bool ownDataDir = !ctx.mDataDir.empty();
    if (ownDataDir && !profileFile.empty()) return Fail("sim: give --data-dir or --profile, not both");
    ThrowAwayFolder folder("ironvale-infinite");
    if (!ownDataDir) {
        if (folder.Path().empty()) return Fail("sim: cannot make a temporary data folder");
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
            platform::Preferences::Close();
            return Fail("sim: " + problem);
        }
        // A new player of the endless mode is past the first-launch guide; a saved one says for itself.
        if (profileFile.empty()) start->mInitialDone = true;
        PlayerProfile::Instance() = *start;
    }
    GameFeatures::DailyMissionSystem::Instance().InitMissionConfig();
    const int status = PlayRun(args, seed, policy);
    platform::Preferences::Close();
    if (!ownDataDir) platform::DataFolder::Clear();
    return status;
}

}  // namespace app
