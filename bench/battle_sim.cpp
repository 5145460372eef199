// Wall time and frames per second of whole campaign battles played headless by the autopilot, as `ironvale
// sim` plays them, for an early, a middle and a late battle.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "campaign/BattleSimulation.h"

namespace {

void BM_CampaignBattle(benchmark::State& state) {
    benchgame::SetUpOnce();
    campaignSim::SimOptions options;
    options.mBattle = static_cast<int>(state.range(0));
    options.mSeed = 7;
    campaignSim::SimResult result;
    for (auto _ : state) {
        state.PauseTiming();
        benchgame::FreshPlayerAt(options.mBattle);
        state.ResumeTiming();
        result = campaignSim::RunBattle(options);
        benchmark::DoNotOptimize(result.mFrames);
    }
    state.counters["frames"] = static_cast<double>(result.mFrames);
    state.counters["game_s"] = result.mGameSeconds;
    state.counters["won"] = result.mWon ? 1.0 : 0.0;
    state.counters["game_s_per_wall_s"] = benchmark::Counter(
        result.mGameSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(result.mFrames) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

BENCHMARK(BM_CampaignBattle)->Arg(1)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
