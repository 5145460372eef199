// What recording a battle costs: the same campaign battle played headless with and without the state hash a
// replay takes every 60 frames (the recorder's one piece of work that grows with the battle), per frame.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "campaign/BattleSimulation.h"
#include "replay/ReplaySystem.h"

namespace {

/// Battle range(0), hashed every range(1) frames (0: never); frames per CPU second.
void BM_BattleFrames(benchmark::State& state) {
    benchgame::SetUpOnce();
    campaignSim::SimOptions options;
    options.mBattle = static_cast<int>(state.range(0));
    options.mSeed = 7;
    options.mHashEvery = static_cast<int>(state.range(1));
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        benchgame::FreshPlayerAt(options.mBattle);
        state.ResumeTiming();
        const campaignSim::SimResult result = campaignSim::RunBattle(options);
        frames += result.mFrames;
        benchmark::DoNotOptimize(result.mHashes.data());
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_BattleFrames)
    ->Args({10, 0})
    ->Args({10, replay::ReplaySystem::HASH_EVERY})
    ->Args({10, 1})
    ->Args({60, 0})
    ->Args({60, replay::ReplaySystem::HASH_EVERY})
    ->Args({60, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
