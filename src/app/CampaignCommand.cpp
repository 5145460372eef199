// `ironvale sim --campaign A-B`: the campaign played in order on one profile by a steady player: each
// battle fought by the autopilot, its rewards claimed, a lost battle retried, and the coins, cash and
// cards spent between battles by the progression screens' own rules.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/CampaignPlot.h"
#include "app/Commands.h"
#include "app/ThrowAway.h"
#include "battle/CharSpawner.h"
#include "campaign/BattleSimulation.h"
#include "catalogue/BattleConfig.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Preferences.h"
#include "platform/io/Resources.h"
#include "platform/io/SaveFile.h"
#include "platform/time/FrameTimes.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileCodec.h"
#include "progression/ProgressionRules.h"
#include "progression/SpendingPolicy.h"
#include "shell/RegisterGame.h"

namespace app {

/// A member of CampaignOptions, which the sim command holds, so not file-local.
struct CampaignArgs {
    std::string mRange;        ///< "A-B"
    int mRetries = 3;          ///< further tries of a lost battle
    std::string mPolicy;       ///< spending policy; the sim's --policy, "steady" when not given
    std::string mPlot;         ///< PNG file the run's chart is drawn into; none when empty
    std::string mSaveProfile;  ///< file the player's profile is written to after the run; none when empty
};

namespace {

using playerProfile::PlayerProfile;

// Accepts "A-B" or a lone "A" if the whole text is used up and 1 <= first <= last: "1-30" gives 1
// and 30, "12" gives 12 and 12, while "0-4", "5-3", "1 - 30" and an empty text are refused. After
// a refusal first and last may already be changed.
bool ParseCampaignRange(const std::string& text, int& first, int& last) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto a = std::from_chars(begin, end, first);
    if (a.ec != std::errc() || first < 1) return false;
    // The end is tested before *a.ptr is read, since from_chars stops one past the last digit.
    if (a.ptr == end) {
        last = first;
        return true;
    }
    if (*a.ptr != '-') return false;
    auto b = std::from_chars(a.ptr + 1, end, last);
    return b.ec == std::errc() && b.ptr == end && last >= first;
}

/// The seed of one try: the run's seed, the battle and the try, mixed so that no two tries share one.
std::uint64_t TrySeed(std::uint64_t seed, int battle, int attempt) {
    // Tries run from 1 to at most 101, so a step of 101 per battle keeps neighbours apart: battle
    // 1, try 101 adds 202 and battle 2, try 1 adds 203. Seed 7, battle 10, try 2 gives 7000021 +
    // 1010 + 2 = 7001033. A large seed wraps, as unsigned arithmetic may.
    return seed * 1000003ULL + static_cast<std::uint64_t>(battle) * 101ULL +
           static_cast<std::uint64_t>(attempt);
}

// Maps troop id to level in the troop screen's order, which ordered_json keeps; troops missing
// from the profile or at level 0 are left out.
nlohmann::ordered_json ArmyLevels(const PlayerProfile& profile) {
    nlohmann::ordered_json levels = nlohmann::ordered_json::object();
    for (int id : progression::TROOP_SCREEN_ORDER) {
        const playerProfile::ArmyDefine* troop = profile.GetArmyProfile().GetArmyDefineById(id);
        if (troop && troop->ArmyLevel > 0) levels[std::to_string(id)] = troop->ArmyLevel;
    }
    return levels;
}

// Joins the result of the battle's last try with the profile as it stands now. PlayCampaign calls
// it after spending, so levels, coins and cash are those taken into the next battle.
nlohmann::ordered_json BattleLine(int battle, int tries, const campaignSim::SimResult& last,
                                  const PlayerProfile& profile) {
    nlohmann::ordered_json j;
    j["battle"] = battle;
    j["tries"] = tries;
    j["won"] = last.mWon;
    j["stars"] = last.mStars;
    j["army"] = ArmyLevels(profile);
    j["initial_troop"] = profile.mCurrentInitiTroopId;
    j["initial_troops"] = profile.mNumOfInitialTroop;
    nlohmann::ordered_json portals = nlohmann::ordered_json::array();
    // Runs parallel to portals: the same index holds the number Preferences keeps for that portal,
    // 0 by default. Preferences must therefore be open.
    nlohmann::ordered_json fielded = nlohmann::ordered_json::array();
    for (const playerProfile::PortalDef& portal : profile.GetArmyProfile().GetListPortal()) {
        portals.push_back(portal.mLevel);
        fielded.push_back(platform::Preferences::GetInt(PortalSaveKey(portal.mID), 0));
    }
    j["portals"] = portals;
    j["portal_troops"] = fielded;
    const int form = profile.GetArmyProfile().GetSelectedFormId();
    j["formation_level"] = progression::FormLevel(profile.GetArmyProfile(), form).value_or(0);
    j["hero"] = profile.mCurrentHero;
    j["coins"] = profile.GetInventoryProfile().GetQuantityById(playerProfile::ITEM_COIND);
    j["cash"] = profile.GetInventoryProfile().GetQuantityById(playerProfile::ITEM_CASH);
    return j;
}

/// A new player's profile, ready to fight battle `first` on.
bool StartNewPlayer(int first, std::string& problem) {
    const std::optional<std::string> defaults = platform::Resources::LoadText(PlayerProfile::DEFAULT_PROFILE);
    if (!defaults) {
        problem = "the default profile resource is missing";
        return false;
    }
    PlayerProfile fresh;
    fresh.IniPlayerProfile(*defaults);
    fresh.mInitialDone = true;
    fresh.mCurrentBattleID = first;
    PlayerProfile::Instance() = fresh;
    return true;
}

// Plays the battles in order until one stays lost, then prints the summary and writes the profile
// and chart if asked for. Getting stuck still returns 0, since it is a result and not an error; a
// battle that cannot be run or a file that cannot be written goes through Fail. The catalogues
// must be loaded and Preferences open.
int PlayCampaign(const CampaignArgs& args, int first, int last, std::uint64_t seed, float maxSeconds,
                 progression::eSpendingPolicy policy) {
    const platform::Stopwatch wall;
    RegisterGameComponents(platform::ComponentRegistry::Global());
    PlayerProfile& profile = PlayerProfile::Instance();
    int won = 0;
    int stars = 0;
    int tries = 0;
    std::optional<int> stuckAt;
    std::vector<CampaignPlotRow> plotRows;
    for (int battle = first; battle <= last && !stuckAt; ++battle) {
        campaignSim::SimResult result;
        int attempt = 0;
        double armyPower = 0.0;  // before the spending that follows the try
        // The first try comes on top of the retries: with mRetries 3 the loop ends after try 4 at
        // the latest, as 4 <= 3 fails.
        do {
            ++attempt;
            campaignSim::SimOptions options;
            options.mBattle = battle;
            options.mSeed = TrySeed(seed, battle, attempt);
            options.mMaxGameSeconds = maxSeconds;
            options.mClaimRewards = true;
            result = campaignSim::RunBattle(options);
            if (!result.mError.empty())
                return Fail("sim: battle " + std::to_string(battle) + ": " + result.mError);
            armyPower = ArmyPowerPerMinute(result.mPortals);
            // Spending follows lost tries too, so a retry is fought with whatever the player could
            // improve in between.
            progression::Spend(profile, policy);
            profile.SaveProfile();
        } while (!result.mWon && attempt <= args.mRetries);
        tries += attempt;
        const battleConfig::BattleConfig* config =
            battleConfig::BattleConfigMng::Instance().GetBattleById(battle);
        plotRows.push_back({battle, attempt, result.mWon ? result.mStars : 0, armyPower,
                            EnemyPowerPerMinute(battle), config && config->mBossId >= 0});
        // Flushed per battle, so a reader of a long run sees each line as soon as it is done.
        std::cout << BattleLine(battle, attempt, result, profile).dump() << "\n" << std::flush;
        if (result.mWon) {
            ++won;
            stars += result.mStars;
        } else {
            // Ends the outer loop through its condition, so the summary and files are still
            // written for a run cut short.
            stuckAt = battle;
        }
    }
    nlohmann::ordered_json summary;
    // Counts the battles asked for, not those fought: a run of 1-30 stuck at 12 reports 30
    // battles, 11 won and stuck_at 12.
    summary["battles"] = last - first + 1;
    summary["won"] = won;
    summary["tries"] = tries;
    summary["stars"] = stars;
    summary["stuck_at"] = stuckAt ? nlohmann::ordered_json(*stuckAt) : nlohmann::ordered_json(nullptr);
    summary["wall_seconds"] = std::round(wall.ElapsedSeconds() * 1000.0) / 1000.0;
    std::cout << summary.dump() << "\n";
    if (!args.mSaveProfile.empty()) {
        // Plain JSON, as `profile show` prints it: `sim --profile` and `profile import` both read it.
        std::string error;
        if (!platform::savefile::WriteAtomic(args.mSaveProfile,
                                             playerProfile::ProfileToJson(profile).dump(2) + "\n", &error))
            return Fail("sim: --save-profile: " + error);
    }
    if (args.mPlot.empty()) return 0;
    // The battles never reached still show what they would have sent against the player.
    for (int battle = first + static_cast<int>(plotRows.size()); battle <= last; ++battle) {
        const battleConfig::BattleConfig* config =
            battleConfig::BattleConfigMng::Instance().GetBattleById(battle);
        // There is one row per battle fought so far, so a 1-30 run stuck at 12 fills in 13 to 30
        // here. The loop's start is computed once, before these rows make plotRows grow.
        plotRows.push_back(
            {battle, 0, 0, 0.0, EnemyPowerPerMinute(battle), config && config->mBossId >= 0, false});
    }
    const std::string title =
        "Campaign " + std::to_string(first) + "-" + std::to_string(last) + ", seed " + std::to_string(seed) +
        ", " + (policy == progression::eSpendingPolicy::HOARD ? "hoarding" : "steady") + " player";
    if (std::string error; !SaveCampaignPlot(plotRows, title, args.mPlot, &error))
        return Fail("sim: --plot: " + error);
    return 0;
}

}  // namespace

// Pairs the storage the parsed values go into with the option handle CampaignRequested asks; the
// handle belongs to the CLI app.
struct CampaignOptions {
    CampaignArgs args;
    CLI::Option* campaign = nullptr;
};

// The options are bound to fields of the returned object, so the caller must keep it alive until
// parsing is over.
std::shared_ptr<CampaignOptions> AddCampaignOptions(CLI::App& sim) {
    auto options = std::make_shared<CampaignOptions>();
    options->campaign =
        sim.add_option("--campaign", options->args.mRange,
                       "Play the campaign A-B in order on one new profile, spending between battles; with it "
                       "--policy names the spending policy (steady, hoard)");
    sim.add_option("--plot", options->args.mPlot,
                   "With --campaign: draw tries, stars and both sides' power per battle into this PNG; with "
                   "--infinite: the runs' reach and both sides' power and size per level")
        ->type_name("FILE.png");
    sim.add_option(
           "--save-profile", options->args.mSaveProfile,
           "With --campaign: write the player's profile as it stands after the run to this file (JSON "
           "that --profile reads)")
        ->type_name("FILE");
    // At most 100 retries means 101 tries, the most TrySeed can number without running into the
    // next battle's seeds.
    sim.add_option("--retries", options->args.mRetries, "Further tries of a lost campaign battle")
        ->check(CLI::Range(0, 100))
        ->capture_default_str();
    return options;
}

bool CampaignRequested(const CampaignOptions& options) {
    return options.campaign && options.campaign->count() > 0;
}

// Tests the file name and not --campaign, because --infinite uses the same --plot option.
bool CampaignPlotRequested(const CampaignOptions& options) {
    return !options.args.mPlot.empty();
}

bool CampaignProfileSaveRequested(const CampaignOptions& options) {
    return !options.args.mSaveProfile.empty();
}

const std::string& PlotFile(const CampaignOptions& options) {
    return options.args.mPlot;
}

// Checks arguments, folders and catalogue before the first battle, then plays on the save in the
// given data folder or, without one, as a new player in a temporary folder. Returns the command's
// exit code.
int RunCampaign(CommandContext& ctx, const CampaignOptions& options, const std::string& policyName,
                bool policyGiven, std::uint64_t seed, float maxSeconds) {
    int first = 0;
    int last = 0;
    if (!ParseCampaignRange(options.args.mRange, first, last)) {
        return Fail("sim: --campaign must be FIRST-LAST, e.g. 1-30");
    }
    progression::eSpendingPolicy policy = progression::eSpendingPolicy::STEADY;
    // policyName is parsed only if --policy was given; otherwise the steady policy stands whatever
    // the name says.
    if (policyGiven && !progression::ParseSpendingPolicy(policyName, policy)) {
        return Fail("sim: with --campaign, --policy is a spending policy: steady or hoard");
    }
    // A long run must not find out at its end that it cannot write what it was asked to.
    for (const auto& [flag, file] : {std::pair{"--plot", &options.args.mPlot},
                                     std::pair{"--save-profile", &options.args.mSaveProfile}}) {
        // A bare name such as run.png has no parent folder and passes; out/run.png needs out to
        // exist already. The error_code overload keeps is_directory from throwing.
        const std::filesystem::path folderOfFile = std::filesystem::path(*file).parent_path();
        std::error_code ec;
        if (!file->empty() && !folderOfFile.empty() && !std::filesystem::is_directory(folderOfFile, ec))
            return Fail(std::string("sim: ") + flag + ": the folder '" + folderOfFile.string() +
                        "' does not exist");
    }
    ThrowAwayFolder folder("ironvale-campaign");
    // Must be read before ctx.mDataDir is filled in below, or the temporary folder would pass for
    // the player's own.
    const bool ownDataDir = !ctx.mDataDir.empty();
    if (!ownDataDir) {
        if (folder.Path().empty()) return Fail("sim: cannot make a temporary data folder");
        ctx.mDataDir = folder.Path().string();
    }
    if (!ctx.Prepare()) return ctx.mExitCode;
    if (std::string problem; !LoadGameData(problem)) return Fail("sim: " + problem);
    // The whole range is looked up first, so a gap in the catalogue stops the command here and not
    // midway through the campaign.
    for (int battle = first; battle <= last; ++battle) {
        if (!battleConfig::BattleConfigMng::Instance().GetBattleById(battle)) {
            return Fail("sim: the catalogue has no battle " + std::to_string(battle));
        }
    }
    // From here on each way out has to close Preferences again, which is why PlayCampaign's status
    // is kept and returned only after the clean-up.
    platform::Preferences::Open(platform::DataFolder::File("prefs.json"));
    std::string problem;
    if (ownDataDir) {
        // A data folder of the player's own: the campaign goes on from that save.
        PlayerProfile::Instance().LoadData();
        first = std::max(first, 1);
    } else if (!StartNewPlayer(first, problem)) {
        platform::Preferences::Close();
        return Fail("sim: " + problem);
    }
    const int status = PlayCampaign(options.args, first, last, seed, maxSeconds, policy);
    platform::Preferences::Close();
    if (!ownDataDir) platform::DataFolder::Clear();
    return status;
}

}  // namespace app
