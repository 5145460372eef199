// `ironvale duel`: two armies on an open field, fought out headless, the outcome as one JSON object.
#include <nlohmann/json.hpp>

#include <cmath>
#include <iostream>
#include <memory>

#include "app/Commands.h"
#include "battle/Duel.h"
#include "campaign/BattleSimulation.h"
#include "catalogue/Catalogue.h"
#include "shell/RegisterGame.h"

namespace app {
namespace {

struct DuelArgs {
    std::string mArmyA;
    std::string mArmyB;
    unsigned long long mSeed = 1;
    int mFormA = -1;
    float mMaxSeconds = 300.0f;
};

int RunDuelCommand(const DuelArgs& args) {
    duel::DuelOptions options;
    std::string error;
    if (!duel::ParseArmy(args.mArmyA, options.mArmyA, &error)) return Fail("duel --a: " + error);
    if (!duel::ParseArmy(args.mArmyB, options.mArmyB, &error)) return Fail("duel --b: " + error);
    if (args.mFormA < -1 || args.mFormA > 3) return Fail("duel --form-a: a formation id is 0 to 3");
    if (!(args.mMaxSeconds > 0.0f)) return Fail("duel --max-seconds: give a positive number of seconds");
    options.mSeed = args.mSeed;
    options.mFormA = args.mFormA;
    options.mMaxSeconds = args.mMaxSeconds;
    RegisterGameComponents(platform::ComponentRegistry::Global());
    if (std::string problem; !LoadCatalogues(problem)) return Fail("duel: " + problem);
    const std::optional<duel::DuelResult> result = duel::RunDuel(options, &error);
    if (!result) return Fail("duel: " + error);
    nlohmann::ordered_json out;
    out["winner"] =
        result->mWinner < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(result->mWinner);
    out["survivors_a"] = result->mSurvivorsA;
    out["survivors_b"] = result->mSurvivorsB;
    out["game_seconds"] = std::round(result->mGameSeconds * 1000.0) / 1000.0;
    out["frames"] = result->mFrames;
    out["unplaced"] = result->mUnplaced;
    std::cout << out.dump() << "\n";
    return 0;
}

}  // namespace

void AddDuelCommand(CLI::App& app, CommandContext& ctx) {
    auto args = std::make_shared<DuelArgs>();
    CLI::App* sub = app.add_subcommand("duel", "Fight two armies out on an open field, headless");
    sub->add_option("--a", args->mArmyA, "Side 0: TROOP:LEVEL:COUNT[,...]")->required();
    sub->add_option("--b", args->mArmyB, "Side 1: TROOP:LEVEL:COUNT[,...]")->required();
    sub->add_option("--seed", args->mSeed, "Seed of the random source")->capture_default_str();
    sub->add_option("--form-a", args->mFormA, "Formation (0-3) side 0 takes before the fight");
    sub->add_option("--max-seconds", args->mMaxSeconds, "Game seconds before the duel is called off")
        ->check(FiniteNumber())
        ->check(CLI::Range(0.0f, 36000.0f))
        ->capture_default_str();
    sub->callback([&ctx, args] {
        if (!ctx.Prepare()) return;
        ctx.mExitCode = RunDuelCommand(*args);
    });
}

}  // namespace app
