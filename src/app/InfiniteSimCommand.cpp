// `ironvale sim --infinite`: plays the infinite mode headless with the autopilot and prints one JSON line per
// level, then the highest level won.
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "app/Commands.h"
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

/// Largest profile file read: the biggest save the loader accepts, in Base64, with room.
constexpr std::uintmax_t MAX_PROFILE_BYTES = 4u << 20;

/// A folder of its own under the system's temporary folder, removed when the run ends.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::random_device entropy;
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        for (int attempt = 0; attempt < 16 && mPath.empty() && !ec; ++attempt) {
            std::filesystem::path candidate = base / ("ironvale-infinite-" + std::to_string(entropy()));
            if (std::filesystem::create_directory(candidate, ec)) mPath = candidate;
        }
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!mPath.empty()) std::filesystem::remove_all(mPath, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return mPath; }

  private:
    std::filesystem::path mPath;
};

/// The profile of a throw-away run: --profile FILE, else a new player's.
std::optional<PlayerProfile> ThrowAwayProfile(const std::string& file, std::string& problem) {
    if (file.empty()) {
        const std::optional<std::string> defaults =
            platform::Resources::LoadText(PlayerProfile::DEFAULT_PROFILE);
        if (!defaults) {
            problem = "the default profile resource is missing";
            return std::nullopt;
        }
        PlayerProfile fresh;
        fresh.IniPlayerProfile(*defaults);
        fresh.mInitialDone = true;
        return fresh;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) ||
        std::filesystem::file_size(file, ec) > MAX_PROFILE_BYTES || ec) {
        problem = "'" + file + "' is not a readable file of at most 4 MiB";
        return std::nullopt;
    }
    const std::optional<std::string> text = platform::savefile::ReadText(file);
    if (!text) {
        problem = "'" + file + "' cannot be read";
        return std::nullopt;
    }
    std::optional<PlayerProfile> profile = playerProfile::DecodeProfileText(*text, &problem);
    if (!profile) problem = "'" + file + "' is not a profile (" + problem + ")";
    return profile;
}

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
        return Fail("sim: unknown policy '" + policyName + "' (use commander, rush or idle)");
    }
    const bool ownDataDir = !ctx.mDataDir.empty();
    if (ownDataDir && !profileFile.empty()) return Fail("sim: give --data-dir or --profile, not both");
    ScratchFolder folder;
    if (!ownDataDir) {
        if (folder.Path().empty()) return Fail("sim: cannot make a temporary data folder");
        ctx.mDataDir = folder.Path().string();
    }
    if (!ctx.Prepare()) return ctx.mExitCode;
    if (!catalogue::LoadAll()) return Fail("sim: the game data catalogues cannot be loaded");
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
        PlayerProfile::Instance() = *start;
    }
    GameFeatures::DailyMissionSystem::Instance().InitMissionConfig();
    const int status = PlayRun(args, seed, policy);
    platform::Preferences::Close();
    if (!ownDataDir) platform::DataFolder::Clear();
    return status;
}

}  // namespace app
