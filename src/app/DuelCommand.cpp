// `ironvale duel`: two armies on an open field, fought out headless, the outcome as one JSON object.
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <iostream>
#include <memory>
#include <string_view>

#include "app/Commands.h"
#include "battle/Duel.h"
#include "campaign/BattleSimulation.h"
#include "catalogue/Catalogue.h"
#include "shell/RegisterGame.h"

namespace app {
namespace {

// Parses two armies from the command line, fights them headless and prints the outcome as one line
// of JSON. RunDuelCommand checks the arguments, registers the components and loads the game data,
// then either runs a single duel or, when a seed range was given, hands over to PrintTally for a
// count of wins. Bad input and failed runs leave through Fail, so standard output carries nothing
// but a finished result.
struct DuelArgs {
    std::string mArmyA;
    std::string mArmyB;
    unsigned long long mSeed = 1;
    int mFormA = -1;
    float mMaxSeconds = 300.0f;
    std::string mSeeds;  ///< FIRST-LAST: the duel once per seed, the tally printed
};

/// Reads "FIRST-LAST" (or one seed); false for anything else or a range that runs backwards.
bool ParseSeedRange(const std::string& text, unsigned long long& first, unsigned long long& last) {
    // Splits at the first dash: "1-100" gives 1 and 100, and "7" gives 7 for both ends. "-5" fails
    // on its empty first part, and "1-2-3" fails because "2-3" is not one number.
    const std::size_t dash = text.find('-');
    const std::string_view whole(text);
    const auto read = [](std::string_view part, unsigned long long& out) {
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        // from_chars stops quietly at the first character it cannot use, so the end is compared
        // too; otherwise "12x" would pass as 12. A number too large for the type is reported
        // through ec.
        return !part.empty() && ec == std::errc{} && end == part.data() + part.size();
    };
    if (dash == std::string::npos) {
        if (!read(whole, first)) return false;
        last = first;
        return true;
    }
    return read(whole.substr(0, dash), first) && read(whole.substr(dash + 1), last) && first <= last;
}

/// Share of the duels a side won, in percent with one decimal.
double Percent(int wins, int duels) {
    // Scaling by 1000 before rounding keeps one decimal: 1 win in 3 duels gives 333.3, rounded to
    // 333, then 33.3. No duels give 0 instead of a division by zero.
    return duels == 0 ? 0.0 : std::round(1000.0 * wins / duels) / 10.0;
}

int PrintTally(const duel::DuelOptions& options, const std::string& seeds) {
    unsigned long long first = 0;
    unsigned long long last = 0;
    // The range is read here, after the game data has been loaded, so a mistyped one is reported
    // later than other bad arguments.
    if (!ParseSeedRange(seeds, first, last)) return Fail("duel --seeds: give FIRST-LAST, e.g. 1-100");
    std::string error;
    const std::optional<duel::DuelTally> tally = duel::RunDuelSeeds(options, first, last, &error);
    if (!tally) return Fail("duel: " + error);
    nlohmann::ordered_json out;
    out["seeds"] = seeds;
    out["duels"] = tally->mDuels;
    out["wins_a"] = tally->mWinsA;
    out["wins_b"] = tally->mWinsB;
    out["draws"] = tally->mDraws;
    out["win_percent_a"] = Percent(tally->mWinsA, tally->mDuels);
    out["win_percent_b"] = Percent(tally->mWinsB, tally->mDuels);
    std::cout << out.dump() << "\n";
    return 0;
}

int RunDuelCommand(const DuelArgs& args) {
    duel::DuelOptions options;
    std::string error;
    if (!duel::ParseArmy(args.mArmyA, options.mArmyA, &error)) return Fail("duel --a: " + error);
    if (!duel::ParseArmy(args.mArmyB, options.mArmyB, &error)) return Fail("duel --b: " + error);
    // -1 is the default for an option that was not given, so it is let through beside the real ids
    // 0 to 3.
    if (args.mFormA < -1 || args.mFormA > 3) return Fail("duel --form-a: a formation id is 0 to 3");
    // The option's own range includes 0, which is turned away here.
    if (!(args.mMaxSeconds > 0.0f)) return Fail("duel --max-seconds: give a positive number of seconds");
    options.mSeed = args.mSeed;
    options.mFormA = args.mFormA;
    options.mMaxSeconds = args.mMaxSeconds;
    RegisterGameComponents(platform::ComponentRegistry::Global());
    if (std::string problem; !LoadGameData(problem)) return Fail("duel: " + problem);
    // A seed range takes the place of the single duel, and the output then has the tally's keys
    // instead of those below.
    if (!args.mSeeds.empty()) return PrintTally(options, args.mSeeds);
    const std::optional<duel::DuelResult> result = duel::RunDuel(options, &error);
    if (!result) return Fail("duel: " + error);
    nlohmann::ordered_json out;
    // A negative winner means neither side won and is written as null, so that scripts cannot take
    // it for a side number.
    out["winner"] =
        result->mWinner < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(result->mWinner);
    out["survivors_a"] = result->mSurvivorsA;
    out["survivors_b"] = result->mSurvivorsB;
    // Rounded to whole milliseconds: 12.34567 is printed as 12.346.
    out["game_seconds"] = std::round(result->mGameSeconds * 1000.0) / 1000.0;
    out["frames"] = result->mFrames;
    out["unplaced"] = result->mUnplaced;
    std::cout << out.dump() << "\n";
    return 0;
}

}  // namespace

void AddDuelCommand(CLI::App& app, CommandContext& ctx) {
    // The callback shares ownership, so the strings and numbers the options write into still exist
    // when parsing runs it.
    auto args = std::make_shared<DuelArgs>();
    CLI::App* sub = app.add_subcommand("duel", "Fight two armies out on an open field, headless");
    sub->add_option("--a", args->mArmyA, "Side 0: TROOP:LEVEL:COUNT[,...]")->required();
    sub->add_option("--b", args->mArmyB, "Side 1: TROOP:LEVEL:COUNT[,...]")->required();
    sub->add_option("--seed", args->mSeed, "Seed of the random source")->capture_default_str();
    // The exclusion looks --seed up by name, so that option has to be added before this one.
    sub->add_option("--seeds", args->mSeeds,
                    "Seeds FIRST-LAST: the duel once per seed, and how often each side won")
        ->excludes("--seed");
    sub->add_option("--form-a", args->mFormA, "Formation (0-3) side 0 takes before the fight");
    sub->add_option("--max-seconds", args->mMaxSeconds, "Game seconds before the duel is called off")
        ->check(FiniteNumber())
        ->check(CLI::Range(0.0f, 36000.0f))
        ->capture_default_str();
    sub->callback([&ctx, args] {
        ctx.mSavesNothing = true;
        if (!ctx.Prepare()) return;
        ctx.mExitCode = RunDuelCommand(*args);
    });
}

}  // namespace app
