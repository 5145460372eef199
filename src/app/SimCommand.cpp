// `ironvale sim`: plays campaign battles headless with the autopilot and prints each outcome as one JSON
// line.
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <thread>

#include "app/Commands.h"
#include "app/SweepWorkers.h"
#include "app/ThrowAway.h"
#include "campaign/BattleSimulation.h"
#include "catalogue/BattleConfig.h"
#include "catalogue/Catalogue.h"
#include "features/DailyMission.h"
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

/// One worker per core.
int DefaultJobs() {
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

struct SimArgs {
    int mBattle = 0;
    std::string mRange;
    std::uint64_t mSeed = 1;
    std::string mProfile;
    std::string mPrefs;  ///< preferences file (a data folder's prefs.json) the battles start from
    std::string mBooster = "low";
    std::string mPolicy = "commander";
    float mMaxSeconds = 600.0f;
    int mJobs = DefaultJobs();  ///< worker processes of a range of battles
    int mHashEvery = 0;         ///< frames between two printed state hashes; 0 for none
};

struct BattleRange {
    int first = 0;
    int last = 0;
};

/// "1-30" (or a single "7"); none for anything else or a range that runs backwards.
std::optional<BattleRange> ParseRange(const std::string& text) {
    BattleRange range;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto first = std::from_chars(begin, end, range.first);
    if (first.ec != std::errc() || range.first < 1) return std::nullopt;
    if (first.ptr == end) {
        range.last = range.first;
        return range;
    }
    if (*first.ptr != '-') return std::nullopt;
    auto last = std::from_chars(first.ptr + 1, end, range.last);
    if (last.ec != std::errc() || last.ptr != end || range.last < range.first) return std::nullopt;
    return range;
}

/// The player a throw-away run plays as: the profile, and the preferences that hold the player's choices
/// (the troop of each portal), none for a new player.
struct ThrowAwayPlayer {
    PlayerProfile mProfile;
    std::optional<std::string> mPrefs;  ///< a preferences document, as its file holds it
};

/// Plays one battle of the range from the throw-away player (or the saved one) and gives its line.
SweepOutcome PlayOne(const campaignSim::SimOptions& base, int battle,
                     const std::optional<ThrowAwayPlayer>& throwAway) {
    if (throwAway) {
        // Every battle of a range starts from the same player, who has reached that battle, with the same
        // choices: the portals field the troops the player's preferences name.
        PlayerProfile::Instance() = throwAway->mProfile;
        PlayerProfile::Instance().mInitialDone = true;
        PlayerProfile::Instance().mCurrentBattleID = std::max(throwAway->mProfile.mCurrentBattleID, battle);
        if (!throwAway->mPrefs || !platform::Preferences::OpenInMemory(*throwAway->mPrefs)) {
            platform::Preferences::DeleteAll();
        }
    }
    campaignSim::SimOptions options = base;
    options.mBattle = battle;
    const campaignSim::SimResult result = campaignSim::RunBattle(options);
    if (!result.mError.empty()) return {false, result.mError};
    // The battle's state hashes come before its outcome, one line each.
    std::string text;
    for (const campaignSim::FrameHash& hash : result.mHashes)
        text += campaignSim::ToJson(battle, hash).dump() + "\n";
    return {true, text + campaignSim::ToJson(result).dump()};
}

/// A worker's own data folder inside the run's, so that no two workers write the same save file.
void UseWorkerFolder(int worker) {
    const std::filesystem::path folder = platform::DataFolder::Get() / ("worker-" + std::to_string(worker));
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!ec && platform::DataFolder::Set(folder)) {
        platform::Preferences::Open(platform::DataFolder::File("prefs.json"));
    }
}

/// Runs the battles and prints them in battle order; the exit status.
int RunBattles(const SimArgs& args, const BattleRange& range,
               const std::optional<ThrowAwayPlayer>& throwAway) {
    campaignSim::SimOptions options;
    options.mSeed = args.mSeed;
    options.mMaxGameSeconds = args.mMaxSeconds;
    options.mHashEvery = args.mHashEvery;
    BattleAutopilot::ParsePolicy(args.mPolicy, options.mPolicy);
    BattleAutopilot::ParseBooster(args.mBooster, options.mBooster);
    RegisterGameComponents(platform::ComponentRegistry::Global());
    int won = 0;
    int stars = 0;
    int timeouts = 0;
    int status = 0;
    auto emit = [&](int battle, const SweepOutcome& outcome) {
        if (!outcome.mOk) {
            status = Fail("sim: battle " + std::to_string(battle) + ": " + outcome.mText);
            return false;
        }
        std::cout << outcome.mText << "\n";
        // The outcome is the last line, after any state hashes.
        const std::size_t lastLine = outcome.mText.rfind('\n') + 1;
        const auto line = nlohmann::json::parse(outcome.mText.substr(lastLine), nullptr, false);
        won += line.value("won", false) ? 1 : 0;
        stars += line.value("stars", 0);
        timeouts += line.value("timeout", false) ? 1 : 0;
        return true;
    };
    auto run = [&](int battle) { return PlayOne(options, battle, throwAway); };
    // A player's own saves carry from one battle to the next: those battles are played in turn.
    const bool parallel = throwAway && args.mJobs > 1 && range.last > range.first;
    if (!parallel || !RunInWorkers(range.first, range.last, args.mJobs, UseWorkerFolder, run, emit)) {
        for (int battle = range.first; battle <= range.last; ++battle) {
            if (!emit(battle, run(battle))) break;
        }
    }
    if (status != 0) return status;
    if (!args.mRange.empty()) {
        const int count = range.last - range.first + 1;
        nlohmann::ordered_json summary;
        summary["battles"] = count;
        summary["won"] = won;
        summary["mean_stars"] = static_cast<double>(stars) / static_cast<double>(count);
        summary["timeouts"] = timeouts;
        std::cout << summary.dump() << "\n";
    }
    return 0;
}

int RunSim(CommandContext& ctx, const SimArgs& args, bool ownDataDir) {
    BattleAutopilot::ePolicy policy;
    if (!BattleAutopilot::ParsePolicy(args.mPolicy, policy)) {
        return Fail("sim: unknown policy '" + args.mPolicy + "' (use commander, rush or idle)");
    }
    BattleAutopilot::eBoosterChoice booster;
    if (!BattleAutopilot::ParseBooster(args.mBooster, booster)) {
        return Fail("sim: --booster must be low, high or none");
    }
    std::optional<BattleRange> range =
        args.mRange.empty() ? BattleRange{args.mBattle, args.mBattle} : ParseRange(args.mRange);
    if (!range || range->first < 1) return Fail("sim: --battles must be FIRST-LAST, e.g. 1-30");
    if (args.mJobs < 1) return Fail("sim: --jobs must be 1 or more");
    if (ownDataDir && !args.mProfile.empty()) return Fail("sim: give --data-dir or --profile, not both");
    if (ownDataDir && !args.mPrefs.empty()) return Fail("sim: give --data-dir or --prefs, not both");

    ThrowAwayFolder folder("ironvale-sim");
    if (!ownDataDir) {
        if (folder.Path().empty()) return Fail("sim: cannot make a temporary data folder");
        ctx.mDataDir = folder.Path().string();
    }
    if (!ctx.Prepare()) return ctx.mExitCode;
    if (std::string problem; !LoadGameData(problem)) return Fail("sim: " + problem);
    for (int battle = range->first; battle <= range->last; ++battle) {
        if (!battleConfig::BattleConfigMng::Instance().GetBattleById(battle)) {
            return Fail("sim: the catalogue has no battle " + std::to_string(battle));
        }
    }
    platform::Preferences::Open(platform::DataFolder::File("prefs.json"));
    std::optional<ThrowAwayPlayer> throwAway;
    if (ownDataDir) {
        PlayerProfile::Instance().LoadData();
        GameFeatures::DailyMissionSystem::Instance().InitMissionConfig();
    } else {
        std::string problem;
        std::optional<PlayerProfile> profile = ThrowAwayProfile(args.mProfile, problem);
        if (!profile) return Fail("sim: " + problem);
        throwAway = ThrowAwayPlayer{std::move(*profile), std::nullopt};
        if (!args.mPrefs.empty()) {
            throwAway->mPrefs = ThrowAwayPreferences(args.mPrefs, problem);
            if (!throwAway->mPrefs) return Fail("sim: " + problem);
        }
    }
    const int status = RunBattles(args, *range, throwAway);
    platform::Preferences::Close();
    if (!ownDataDir) platform::DataFolder::Clear();
    return status;
}

}  // namespace

void AddSimCommand(CLI::App& app, CommandContext& ctx) {
    CLI::App* sub =
        app.add_subcommand("sim", "Play campaign battles headless with an autopilot; prints JSON");
    // The shared options (--data-dir, --assets, --log-level) may follow the subcommand.
    sub->fallthrough();
    auto args = std::make_shared<SimArgs>();
    CLI::Option* battle =
        sub->add_option("--battle", args->mBattle, "Campaign battle to play")->check(CLI::PositiveNumber);
    CLI::Option* battles =
        sub->add_option("--battles", args->mRange, "Range of battles, FIRST-LAST")->excludes(battle);
    sub->add_option("--seed", args->mSeed, "Seed of the game's random source")->capture_default_str();
    sub->add_option("--profile", args->mProfile,
                    "Start from this profile (a save or its JSON); never written");
    sub->add_option("--prefs", args->mPrefs,
                    "Start every battle from these preferences (a data folder's prefs.json: the troop "
                    "each portal fields); never written");
    sub->add_option("--booster", args->mBooster, "Booster the autopilot picks: low, high or none")
        ->capture_default_str();
    CLI::Option* policy =
        sub->add_option(
               "--policy", args->mPolicy,
               "Autopilot: commander (default), rush or idle; with --infinite steady (the default there), "
               "commander, rush or idle")
            ->capture_default_str();
    std::shared_ptr<CampaignOptions> campaign = AddCampaignOptions(*sub);
    sub->add_option("--max-seconds", args->mMaxSeconds, "Game seconds after which a battle counts as lost")
        ->check(FiniteNumber())
        ->check(CLI::Range(1.0f, 36000.0f))
        ->capture_default_str();
    sub->add_option("--jobs", args->mJobs,
                    "Battles of a range played at once, in worker processes (default: one per core); "
                    "the lines come out in battle order all the same")
        ->capture_default_str();
    sub->add_option("--hash-every", args->mHashEvery,
                    "Also print the battle's state hash (positions, hit points, timers, random state) "
                    "every N frames, so two runs show the first frame where they part")
        ->check(CLI::Range(1, 1000000))
        ->type_name("N");
    std::shared_ptr<InfiniteSimArgs> infinite = AddInfiniteSimOptions(*sub);
    sub->callback([&ctx, args, battle, battles, infinite, policy, campaign] {
        if (CampaignProfileSaveRequested(*campaign) && !CampaignRequested(*campaign)) {
            ctx.mExitCode = Fail("sim: --save-profile writes a campaign's profile: give --campaign A-B");
            return;
        }
        if (infinite->mRequested) {
            // The endless mode is played by the steady player unless another policy is named.
            ctx.mExitCode = RunInfiniteSim(ctx, *infinite, args->mSeed,
                                           policy->count() > 0 ? args->mPolicy : std::string("steady"),
                                           args->mProfile, PlotFile(*campaign));
            return;
        }
        if (CampaignRequested(*campaign)) {
            ctx.mExitCode = battle->count() + battles->count() > 0
                                ? Fail("sim: give --campaign or --battle/--battles, not both")
                                : RunCampaign(ctx, *campaign, args->mPolicy, policy->count() > 0, args->mSeed,
                                              args->mMaxSeconds);
            return;
        }
        if (CampaignPlotRequested(*campaign)) {
            ctx.mExitCode =
                Fail("sim: --plot draws a campaign or an endless run: give --campaign A-B or --infinite");
            return;
        }
        if (battle->count() == 0 && battles->count() == 0) {
            ctx.mExitCode = Fail("sim: give --battle N or --battles FIRST-LAST");
            return;
        }
        ctx.mExitCode = RunSim(ctx, *args, !ctx.mDataDir.empty());
    });
}

}  // namespace app
