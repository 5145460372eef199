// Physics grid figures: nearest enemy by tag against the full scan, overlap spheres, the trigger pass.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace {

using platform::GameObject;
using platform::LayerMask;
using platform::PhysicsSystem;
using platform::Vector3;

constexpr int PLAYER = 8;
constexpr int ENEMY = 9;
constexpr int PLAYER_WEAPON = 13;
constexpr int ENEMY_WEAPON = 14;

class Health : public platform::Component {
  public:
    int mHP = 10;
};

bool Alive(GameObject& o) {
    const Health* h = o.GetComponent<Health>();
    return h && h->mHP > 0;
}

/// Two armies on a 40 × 70 field, each mostly on its own half with a fifth of it in the melee between;
/// every unit has a body collider and a weapon trigger in front of it.
class Battlefield {
  public:
    explicit Battlefield(int perSide) {
        std::mt19937 rng(1234);
        auto range = [&rng](float lo, float hi) {
            return lo + (hi - lo) * static_cast<float>(rng() >> 8) / 16777216.0f;
        };
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < perSide; ++i) {
                const bool melee = i % 5 == 0;
                const float z = melee ? range(28, 42) : (side == 0 ? range(0, 30) : range(40, 70));
                GameObject& unit = mWorld.CreateObject("u");
                unit.SetTag(side == 0 ? "CELL_TAG" : "VIRUS_TAG");
                unit.SetLayer(side == 0 ? PLAYER : ENEMY);
                unit.GetTransform().SetPosition({range(-20, 20), 0, z});
                unit.AddComponent<Health>().mHP = i % 10 == 0 ? 0 : 10;
                unit.AddComponent<platform::SphereCollider>().mRadius = 0.5f;
                GameObject& weapon = mWorld.CreateObject("w", &unit);
                weapon.SetLayer(side == 0 ? PLAYER_WEAPON : ENEMY_WEAPON);
                weapon.GetTransform().SetLocalPosition({0, 0.5f, side == 0 ? 0.8f : -0.8f});
                auto& blade = weapon.AddComponent<platform::SphereCollider>();
                blade.mRadius = 0.6f;
                blade.mIsTrigger = true;
                (side == 0 ? mPlayers : mEnemies).push_back(&unit);
            }
        }
        PhysicsSystem& physics = Physics();
        // Weapons touch the other side's bodies only.
        for (int a : {PLAYER, ENEMY, PLAYER_WEAPON, ENEMY_WEAPON}) {
            for (int b : {PLAYER, ENEMY, PLAYER_WEAPON, ENEMY_WEAPON}) physics.SetLayerCollision(a, b, false);
        }
        physics.SetLayerCollision(PLAYER_WEAPON, ENEMY, true);
        physics.SetLayerCollision(ENEMY_WEAPON, PLAYER, true);
        mWorld.Step();
    }

    PhysicsSystem& Physics() { return mWorld.System<PhysicsSystem>(); }
    platform::World& GetWorld() { return mWorld; }
    const std::vector<GameObject*>& Players() const { return mPlayers; }

  private:
    platform::World mWorld;
    std::vector<GameObject*> mPlayers;
    std::vector<GameObject*> mEnemies;
};

/// One frame of targeting: every player unit looks for its nearest living enemy.
void NearestEnemyGrid(benchmark::State& state) {
    Battlefield field(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        field.Physics().SyncTransforms();  // each frame indexes the army afresh
        for (GameObject* unit : field.Players()) {
            benchmark::DoNotOptimize(platform::FindNearestWithTag(field.GetWorld(), "VIRUS_TAG",
                                                                  unit->GetTransform().Position(), Alive));
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void NearestEnemyFullScan(benchmark::State& state) {
    Battlefield field(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (GameObject* unit : field.Players()) {
            benchmark::DoNotOptimize(platform::FindNearestWithTagByScan(
                field.GetWorld(), "VIRUS_TAG", unit->GetTransform().Position(), Alive));
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

/// Area hits of radius 3.85 (the tank blast) around player units, on the enemy layer.
void OverlapSphere(benchmark::State& state) {
    Battlefield field(static_cast<int>(state.range(0)));
    std::vector<platform::Collider*> found;
    std::size_t total = 0;
    for (auto _ : state) {
        for (GameObject* unit : field.Players()) {
            field.Physics().OverlapSphere(unit->GetTransform().Position(), 3.85f, LayerMask::Of({ENEMY}),
                                          found);
            total += found.size();
        }
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

/// Reading every collider's place and bucketing it, as the first query of a phase does.
void ColliderGridRebuild(benchmark::State& state) {
    Battlefield field(static_cast<int>(state.range(0)));
    std::vector<platform::Collider*> found;
    for (auto _ : state) {
        field.Physics().SyncTransforms();
        field.Physics().OverlapSphere({0, 0, 35}, 0.1f, LayerMask::Everything(), found);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 4);  // bodies and blades of both sides
}

/// The physics phase of one frame: rebuild, find every weapon's contacts, tell the new ones.
void TriggerPass(benchmark::State& state) {
    Battlefield field(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        field.Physics().SyncTransforms();
        field.Physics().UpdateContacts();
    }
    state.counters["contacts"] = static_cast<double>(field.Physics().ContactCount());
}

}  // namespace

BENCHMARK(NearestEnemyGrid)->Arg(200)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(NearestEnemyFullScan)->Arg(200)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(OverlapSphere)->Arg(200)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ColliderGridRebuild)->Arg(200)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(TriggerPass)->Arg(200)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
