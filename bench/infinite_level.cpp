// Simulated frame time of the infinite mode at levels 10, 30, 60 and 90: the level's whole wave against a
// player's army of the same size, both on the field, one fixed step per iteration, with the units counted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "BenchGame.h"
#include "battle/CharactorBehavior.h"
#include "infinite/InfiniteRules.h"
#include "infinite/InfiniteSimulation.h"
#include "infinite/InfinitiGameMng.h"
#include "infinite/PlayerTroopMng.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/io/Random.h"
#include "services/AdsServiceMng.h"

namespace {

int UnitsOnField(const platform::World& world) {
    int count = 0;
    for (const char* tag : {CELL_TAG, VIRUS_TAG}) {
        world.ForEachWithTag(tag, [&count](platform::GameObject& o) {
            if (o.GetComponent<CharactorBehavior>()) ++count;
        });
    }
    return count;
}

/// The infinite scene at a level with its wave placed and a player's army as large as the wave, the
/// player attacking.
struct Level {
    std::unique_ptr<platform::World> world;
    InfinitiGameMng* mode = nullptr;

    bool Build(int level) {
        platform::Random::Shared().Seed(11);
        world = std::make_unique<platform::World>();
        world->CreateObject(GameFeatures::AdsServiceMng::OBJECT_NAME)
            .AddComponent<GameFeatures::AdsServiceMng>();
        if (!world->Scenes().LoadSceneNow(InfinitiGameMng::SCENE_NAME)) return false;
        world->Step();
        mode = platform::FindComponentOn<InfinitiGameMng>(*world, "GamePlayObjs/InfinitiGameMng");
        if (!mode) return false;
        mode->StartRunAt(level);
        PlayerTroopMng& roster = *mode->mPlayerTroopMng.Get();
        // The player's side as a long run would have gathered it: rolled types at the level's troop level.
        const int army = 2 * mode->mNumOfEnemy;
        for (int placed = 0; placed < army;) {
            const infiniteRules::TroopGroup roll =
                infiniteRules::RollTroop(platform::Random::Shared(), level);
            placed += roster.SpawnTroop(roll.troopId, roll.level, std::min(roll.count, army - placed));
        }
        roster.GenerateRandomTroop();
        mode->StarGame();
        world->StepUntil([this] { return mode->IsWavePlaced(); }, 600.0f);
        mode->ActiveAtack();
        return true;
    }
};

void BM_InfiniteLevel(benchmark::State& state) {
    benchgame::SetUpOnce();
    Level level;
    if (!level.Build(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the infinite scene could not be built");
        return;
    }
    const int unitsAtStart = UnitsOnField(*level.world);
    double slowestMs = 0.0;
    for (auto _ : state) {
        const auto before = std::chrono::steady_clock::now();
        level.world->Step();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
        slowestMs = std::max(slowestMs, ms);
    }
    state.counters["units_at_start"] = unitsAtStart;
    state.counters["units_at_end"] = UnitsOnField(*level.world);
    state.counters["wave"] = 2 * level.mode->mNumOfEnemy;
    state.counters["slowest_ms"] = slowestMs;
}

// 240 fixed steps: the first four game seconds of the clash, when the most units are on the field.
BENCHMARK(BM_InfiniteLevel)
    ->Arg(10)
    ->Arg(30)
    ->Arg(60)
    ->Arg(90)
    ->Iterations(240)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
