// Cost of one navigation frame (crowd update, separation, objects moved) for armies marching at each other.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"

namespace {

using platform::Vector3;

constexpr int RANK_WIDTH = 25;
constexpr int FRAMES_PER_MARCH = 600;  ///< ten seconds: the ranks meet and mix, then start over

/// The battle field with two armies of n/2 in ranks of 25, each soldier sent to its mirror spot.
std::unique_ptr<platform::World> MakeMarch(int agents, int quality) {
    auto world = std::make_unique<platform::World>();
    world->CreateObject("Field").AddComponent<platform::NavMeshSurface>(platform::Vector2{-20, -20},
                                                                        platform::Vector2{20, 125});
    for (int i = 0; i < agents; ++i) {
        const int side = i % 2;
        const int k = i / 2;
        const float x = -18.0f + 1.5f * static_cast<float>(k % RANK_WIDTH);
        const float row = 1.2f * static_cast<float>(k / RANK_WIDTH);
        const Vector3 start{x, 0, side == 0 ? 20.0f - row : 80.0f + row};
        platform::GameObject& o = world->CreateObject("Unit");
        o.GetTransform().SetPosition(start);
        auto& agent = o.AddComponent<platform::NavMeshAgent>();
        agent.speed = 3.5f + 0.5f * static_cast<float>(k % 3);
        agent.avoidanceQuality = quality;
        agent.SetDestination({-x, 0, 100.0f - start.z});
    }
    return world;
}

void MarchFrame(benchmark::State& state, int quality) {
    const int agents = static_cast<int>(state.range(0));
    std::unique_ptr<platform::World> world;
    int frame = FRAMES_PER_MARCH;
    for (auto _ : state) {
        if (frame == FRAMES_PER_MARCH) {
            state.PauseTiming();
            world.reset();
            world = MakeMarch(agents, quality);
            frame = 0;
            state.ResumeTiming();
        }
        world->Step();
        ++frame;
    }
    state.counters["agents"] = static_cast<double>(agents);
}

void BM_MarchFrameLowQuality(benchmark::State& state) {
    MarchFrame(state, 0);
}
void BM_MarchFrameBestQuality(benchmark::State& state) {
    MarchFrame(state, 3);
}

}  // namespace

BENCHMARK(BM_MarchFrameLowQuality)->Arg(100)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarchFrameBestQuality)->Arg(100)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
