// The battle's state hash over its fighters, portals and commanders.
#include "battle/BattleStateHash.h"

#include "battle/BossBehavior.h"
#include "battle/CharSpawner.h"
#include "battle/CharactorBehavior.h"
#include "battle/TheCommanderCtrl.h"
#include "battle/TowerCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/StateHash.h"
#include "platform/core/World.h"

namespace {

using platform::StateHasher;

// Every field added here is compared in a replay, so adding or dropping one changes the hash and
// values recorded before the change no longer match. The same holds for the overloads below.
void Add(StateHasher& h, const CharactorBehavior& unit) {
    h.AddPlace(unit.GetGameObject());
    h.Add(unit.mHP);
    h.Add(unit.mType);
    h.Add(unit.mTroopId);
    h.Add(unit.mAnimState);
    h.Add(unit.mAtkTimer);
    h.Add(unit.mCurrentFormID);
    h.Add(unit.mIndexInForm);
}

void Add(StateHasher& h, const TowerCtrl& tower) {
    h.AddPlace(tower.GetGameObject());
    h.Add(tower.mHp);
    h.Add(tower.mIsAlive);
    h.Add(tower.mTimer);
    h.Add(tower.mStartGame);
}

void Add(StateHasher& h, const BossBehavior& boss) {
    h.AddPlace(boss.GetGameObject());
    h.Add(boss.mHP);
    h.Add(boss.mAnimState);
    h.Add(boss.mAtkTimer);
}

void Add(StateHasher& h, const CharSpawner& portal) {
    h.AddPlace(portal.GetGameObject());
    h.Add(portal.mTimer);
    h.Add(portal.mIsStartSpawn);
    h.Add(portal.mIsAlive);
    h.Add(portal.mSpawBoot);
}

void Add(StateHasher& h, const TheCommanderCtrl& commander) {
    h.AddPlace(commander.GetGameObject());
    h.Add(commander.mIsActiveForm);
    h.Add(commander.mFormActiveId);
    h.Add(commander.mTotalTroop);
    h.Add(commander.mTotalTroopDead);
}

/// Every component of type T in creation order, with a count first so that a missing one shows.
template <class T>
void AddAll(StateHasher& h, platform::World& world) {
    // The count goes in even when it is zero, so a kind with no components still leaves its mark
    // between its neighbours.
    const std::vector<T*> all = world.FindObjectsOfType<T>(true);
    // `size_t` differs in width between platforms; the cast fixes what is hashed at 64 bits.
    h.Add(static_cast<std::uint64_t>(all.size()));
    // The type T selects the overload of Add. An overload for a new component type must stand
    // above this template, because lookup does not find one declared later in the unnamed
    // namespace.
    for (const T* component : all) Add(h, *component);
}

}  // namespace

std::uint64_t HashBattleState(platform::World& world) {
    StateHasher hasher;
    hasher.AddClock(world);
    AddAll<CharactorBehavior>(hasher, world);
    AddAll<TowerCtrl>(hasher, world);
    AddAll<BossBehavior>(hasher, world);
    AddAll<CharSpawner>(hasher, world);
    AddAll<TheCommanderCtrl>(hasher, world);
    return hasher.Value();
}
