// Cost of one battle frame (targeting, attack cycles, animators, navigation, hits; bars too where something
// draws them) with two armies locked in a melee that never thins out, of the crowd's own update in the
// same melee, and of the nearest-enemy search by grid and by full scan.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleUnitSystem.h"
#include "battle/CharactorBehavior.h"
#include "battle/RegisterBattle.h"
#include "battle/TheCommanderCtrl.h"
#include "catalogue/ArmyConfig.h"
#include "catalogue/Catalogue.h"
#include "platform/EngineComponents.h"
#include "platform/core/Document.h"
#include "platform/core/World.h"
#include "platform/io/BuildInfo.h"
#include "platform/io/Log.h"
#include "platform/io/Random.h"
#include "platform/io/Resources.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"

namespace {

using nlohmann::json;
using platform::Vector3;

constexpr int RANK_WIDTH = 40;
constexpr float ROW_DEPTH = 1.2f;     ///< world units between two ranks
constexpr int WARM_UP_FRAMES = 360;   ///< six seconds: the armies meet before the clock starts
constexpr int MEASURED_FRAMES = 120;  ///< two seconds of melee, the same stretch on every machine
constexpr int REPETITIONS = 3;        ///< runs of the same stretch; the report gives their median

void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    platform::log::SetEnabled(false);
    platform::Resources::SetRoot(platform::SourceAssetsDir());
    platform::ComponentRegistry& registry = platform::ComponentRegistry::Global();
    platform::RegisterEngineComponents(registry);
    RegisterBattleComponents(registry);
    catalogue::LoadAll();
}

/// The battlefield, deep enough behind both armies for `rows` ranks a side.
json Field(int rows) {
    const json stretched = {
        {"type", "RectTransform"}, {"mAnchorMin", {0, 0}}, {"mAnchorMax", {1, 1}}, {"mSizeDelta", {0, 0}}};
    json ui = {
        {"name", "MainUI"}, {"components", json::array({{{"type", "Canvas"}}})}, {"children", json::array()}};
    for (const char* name : {"CharHPBar", "CharLvls", "BuffSpdUI", "BuffIgnoreDameUI"}) {
        ui["children"].push_back({{"name", name}, {"components", json::array({stretched})}});
    }
    return {
        {"objects",
         json::array({{{"name", "Battlefield"},
                       {"components",
                        json::array({{{"type", "NavMeshSurface"},
                                      {"mWalkableMin", {-40, std::min(-20.0f, 20.0f - ROW_DEPTH * rows)}},
                                      {"mWalkableMax", {40, std::max(120.0f, 70.0f + ROW_DEPTH * rows)}}}})}},
                      {{"name", "Main Camera"},
                       {"position", {0, 24, 20}},
                       {"rotation", {50, 0, 0}},
                       {"components", json::array({{{"type", "Camera"}}})}},
                      {{"name", "TheCommander"},
                       {"components", json::array({{{"type", "TheCommanderCtrl"}, {"mType", 0}}})}},
                      {{"name", "EnemyCommander"},
                       {"components", json::array({{{"type", "TheCommanderCtrl"}, {"mType", 1}}})}},
                      ui})}};
}

/// Half the units a side: spearmen and archers against grunts and orc archers, in ranks, with hit points
/// no blow can exhaust, so the frame stays a full melee however long the run. Like the headless sim,
/// the world places no bars unless `drawn` says something draws them.
std::unique_ptr<platform::World> MakeBattle(int units, bool drawn = false) {
    auto world = std::make_unique<platform::World>();
    world->System<BattleUnitSystem>().SetWidgetsDrawn(drawn);
    platform::Random::Shared().Seed(1);
    std::string error;
    const int rows = (units / 2 + RANK_WIDTH - 1) / RANK_WIDTH;
    platform::document::InstantiateScene(*world, Field(rows), &error);
    auto* player = world->Find("TheCommander")->GetComponent<TheCommanderCtrl>();
    auto* enemy = world->Find("EnemyCommander")->GetComponent<TheCommanderCtrl>();
    for (int i = 0; i < units; ++i) {
        const int side = i % 2;
        const int k = i / 2;
        const bool ranged = k % 4 == 3;
        const int troopId = side == 0 ? (ranged ? 1 : 0) : (ranged ? 101 : 100);
        const float x = -30.0f + 1.5f * static_cast<float>(k % RANK_WIDTH);
        const float row = ROW_DEPTH * static_cast<float>(k / RANK_WIDTH);
        const Vector3 at{x, 0, side == 0 ? 30.0f - row : 60.0f + row};
        const auto* troop = armyConfig::ArmyConfig::Instance().GetTroopConfigById(troopId);
        platform::GameObject* object = platform::Resources::Instantiate(troop->GetUnitTemplatePath(), at, {});
        auto* unit = object->GetComponent<CharactorBehavior>();
        unit->SetUpAttribute(*troop->GetConfigBylevel(1));
        unit->mHP = 1 << 30;
        unit->mTroopId = troopId;
        unit->mIsNeedUpdateUI = true;
        unit->mAtkType = ranged ? TROOP_ATK_RANGE : TROOP_ATK_SHORT;
        TheCommanderCtrl* commander = side == 0 ? player : enemy;
        unit->SetCommander(commander);
        commander->AddTroop(object);
    }
    for (int frame = 0; frame < WARM_UP_FRAMES; ++frame) world->Step();
    return world;
}

/// Seconds per unit and frame, shown as such next to the frame time.
benchmark::Counter PerUnitFrame(int units, long long frames) {
    return benchmark::Counter(static_cast<double>(units) * static_cast<double>(frames),
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/// The frame of a world that nothing draws (a headless run); `drawn` adds the bars' placement over the
/// units, as in a window.
void BattleFrame(benchmark::State& state, bool drawn) {
    SetUpOnce();
    const int units = static_cast<int>(state.range(0));
    std::unique_ptr<platform::World> world = MakeBattle(units, drawn);
    const auto& nav = world->System<platform::NavigationSystem>();
    const long long requestsBefore = nav.PathRequestCount();
    long long frames = 0;
    for (auto _ : state) {
        world->Step();
        ++frames;
    }
    const double gameSeconds = static_cast<double>(frames) * platform::Time::DEFAULT_STEP;
    state.counters["units"] = static_cast<double>(units);
    state.counters["placed"] = static_cast<double>(nav.PlacedAgentCount());
    state.counters["unit_frame"] = PerUnitFrame(units, frames);
    // Re-planning on every small move of a target would show here as tens of requests a second.
    state.counters["path_requests_per_unit_s"] =
        static_cast<double>(nav.PathRequestCount() - requestsBefore) / units / std::max(gameSeconds, 1e-9);
}

void BM_BattleFrame(benchmark::State& state) {
    BattleFrame(state, false);
}

void BM_BattleFrameDrawn(benchmark::State& state) {
    BattleFrame(state, true);
}

/// The crowd's update alone (Detour's steering and avoidance, then the separation pass) on the melee of
/// BM_BattleFrame: the floor under the whole frame at the same count.
void BM_CrowdFrame(benchmark::State& state) {
    SetUpOnce();
    const int units = static_cast<int>(state.range(0));
    std::unique_ptr<platform::World> world = MakeBattle(units);
    auto& nav = world->System<platform::NavigationSystem>();
    platform::NavCrowd& crowd = nav.Crowd(0);
    long long frames = 0;
    for (auto _ : state) {
        crowd.Update(platform::Time::DEFAULT_STEP);
        ++frames;
    }
    state.counters["units"] = static_cast<double>(units);
    state.counters["unit_frame"] = PerUnitFrame(units, frames);
}

bool IsLivingUnit(platform::GameObject& object) {
    const auto* unit = object.GetComponent<CharactorBehavior>();
    return unit && unit->IsAlive();
}

/// One re-targeting pass: every unit of both sides looks for its nearest living enemy.
template <bool GRID>
void FindTargets(benchmark::State& state) {
    SetUpOnce();
    const int units = static_cast<int>(state.range(0));
    std::unique_ptr<platform::World> world = MakeBattle(units);
    std::vector<std::pair<platform::Vector3, const char*>> seekers;
    world->ForEachWithTag("CELL_TAG", [&](platform::GameObject& o) {
        if (o.GetComponent<CharactorBehavior>())
            seekers.emplace_back(o.GetTransform().Position(), "VIRUS_TAG");
    });
    world->ForEachWithTag("VIRUS_TAG", [&](platform::GameObject& o) {
        if (o.GetComponent<CharactorBehavior>())
            seekers.emplace_back(o.GetTransform().Position(), "CELL_TAG");
    });
    for (auto _ : state) {
        for (const auto& [position, tag] : seekers) {
            platform::GameObject* target =
                GRID ? platform::FindNearestWithTag(*world, tag, position, IsLivingUnit)
                     : platform::FindNearestWithTagByScan(*world, tag, position, IsLivingUnit);
            benchmark::DoNotOptimize(target);
        }
    }
    state.counters["units"] = static_cast<double>(units);
}

void BM_FindTargetGrid(benchmark::State& state) {
    FindTargets<true>(state);
}
void BM_FindTargetScan(benchmark::State& state) {
    FindTargets<false>(state);
}

}  // namespace

// A fixed number of frames after a fixed warm-up, so that every machine times the same stretch of battle.
BENCHMARK(BM_BattleFrame)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(3000)
    ->Arg(5000)
    ->Iterations(MEASURED_FRAMES)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrameDrawn)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(MEASURED_FRAMES)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdFrame)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(3000)
    ->Arg(5000)
    ->Iterations(MEASURED_FRAMES)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindTargetGrid)->Arg(100)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindTargetScan)->Arg(100)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
