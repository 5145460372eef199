// The frame work of portals, towers and bosses: their per-frame steps, then the boss labels.
#include "battle/CharSpawnerSystem.h"

#include <algorithm>

#include "battle/BossBehavior.h"
#include "battle/CharSpawner.h"
#include "battle/TowerCtrl.h"

// Runs the frame steps of registered portals, towers and bosses from three lists of plain
// pointers. The update phase walks portals, then towers, then bosses, and the late update walks
// the bosses again for their labels. A step may itself add or remove members: a newcomer goes to
// the end and a leaver's slot turns null, so the index of the running walk stays right.
template <class T>
void CharSpawnerSystem::Members<T>::Add(T& item) {
    if (std::find(items.begin(), items.end(), &item) == items.end()) items.push_back(&item);
}

template <class T>
void CharSpawnerSystem::Members<T>::Remove(T& item) {
    auto it = std::find(items.begin(), items.end(), &item);
    if (it == items.end()) return;
    // Erasing during a walk would shift the later members down one slot, and the next one would
    // miss its step.
    if (walking) {
        *it = nullptr;
    } else {
        items.erase(it);
    }
}

template <class T>
template <class Fn>
void CharSpawnerSystem::Members<T>::Walk(Fn fn) {
    walking = true;
    // Members that join during the walk (a boss released by a portal's death) wait for the next frame.
    const std::size_t count = items.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The slot is read by index on each pass, because a member joining during the walk may
        // make the vector move its storage.
        if (T* item = items[i]) fn(*item);
    }
    walking = false;
    std::erase(items, nullptr);
}

void CharSpawnerSystem::OnPhase(platform::Phase phase, platform::World& world) {
    if (phase == platform::Phase::Update) {
        RunUpdates(world);
    } else if (phase == platform::Phase::LateUpdate) {
        FaceBossLabels(world);
    }
}

void CharSpawnerSystem::RunUpdates(platform::World& world) {
    const float delta = world.GetTime().DeltaTime();
    mSpawners.Walk([delta](CharSpawner& spawner) {
        // Registration can come before Start, so a member that has not started gets no step yet.
        if (spawner.Started()) spawner.FrameUpdate(delta);
    });
    mTowers.Walk([delta](TowerCtrl& tower) {
        if (tower.Started()) tower.FrameUpdate(delta);
    });
    mBosses.Walk([delta](BossBehavior& boss) {
        if (boss.Started()) boss.FrameUpdate(delta);
    });
}

void CharSpawnerSystem::FaceBossLabels(platform::World& world) {
    (void)world;
    mBosses.Walk([](BossBehavior& boss) { boss.FaceLabelToCamera(); });
}

void CharSpawnerSystem::AddSpawner(CharSpawner& spawner) {
    mSpawners.Add(spawner);
}

void CharSpawnerSystem::RemoveSpawner(CharSpawner& spawner) {
    mSpawners.Remove(spawner);
}

void CharSpawnerSystem::AddTower(TowerCtrl& tower) {
    mTowers.Add(tower);
}

void CharSpawnerSystem::RemoveTower(TowerCtrl& tower) {
    mTowers.Remove(tower);
}

void CharSpawnerSystem::AddBoss(BossBehavior& boss) {
    mBosses.Add(boss);
}

void CharSpawnerSystem::RemoveBoss(BossBehavior& boss) {
    mBosses.Remove(boss);
}
