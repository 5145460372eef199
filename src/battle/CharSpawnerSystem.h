// The frame work of the battle's portals, their towers and the bosses: spawning, firing and the boss's
// fight in the update phase, the boss's label turned to the camera after the frame's movement.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/World.h"

class BossBehavior;
class CharSpawner;
class TowerCtrl;

/// Portals, towers and bosses register while enabled (OnEnable to OnDisable, which always runs before
/// destruction), so the lists never hold a destroyed one. Each list runs in registration order, which
/// keeps a battle the same from run to run.
class CharSpawnerSystem : public platform::WorldSystem {
  public:
    static constexpr platform::SystemSlot SLOT = platform::SystemSlot::Spawners;
    explicit CharSpawnerSystem(platform::World&) {}

    void OnPhase(platform::Phase phase, platform::World& world) override;

    void AddSpawner(CharSpawner& spawner);
    void RemoveSpawner(CharSpawner& spawner);
    void AddTower(TowerCtrl& tower);
    void RemoveTower(TowerCtrl& tower);
    void AddBoss(BossBehavior& boss);
    void RemoveBoss(BossBehavior& boss);

  private:
    /// A list that tolerates removals while it is walked: the leaver's entry reads null until the
    /// walk ends.
    template <class T>
    struct Members {
        std::vector<T*> items;
        bool walking = false;
        void Add(T& item);
        void Remove(T& item);
        template <class Fn>
        void Walk(Fn fn);
    };

    void RunUpdates(platform::World& world);
    void FaceBossLabels(platform::World& world);

    Members<CharSpawner> mSpawners;
    Members<TowerCtrl> mTowers;
    Members<BossBehavior> mBosses;
};
