// The interfaces through which portals, towers, bosses and the enemy strategy reach the campaign battle's
// managers: the battlefield manager and the player's battle controller.
//
// `BattlefieldMng` (object "BattlefieldMng") implements `SpawnerListener`; `GamePlay` (object "GamePlay")
// implements `BattleBoostSource`. Both sit beside their Component base, so the battle pieces find them with
// GetComponent<Interface>() and never depend on the campaign classes.
#pragma once

class BoosterItemCtrl;
class CharSpawner;

/// The battlefield manager as portals, towers, bosses and the enemy strategy report to it.
class SpawnerListener {
  public:
    virtual ~SpawnerListener() = default;
    /// A portal's tower reached 0 hit points; null when the enemy strategy ran out of waves and troops.
    virtual void OnSpawnerDie(CharSpawner* spawner) = 0;
    /// The boss of the battle died; `bossId` is its `mID`.
    virtual void OnBossDie(int bossId) = 0;
    /// Closes every enemy portal: `ActiveSpawnBoot(-0.65, 0)` on each.
    virtual void EnemyReduceSpeed() = 0;
    /// `ActiveSpawnBoot(rate, time)` on every enemy portal.
    virtual void EnemyActiveSpawnSpd(float rate, float time) = 0;
    /// The number of the campaign battle being fought (`mCurentLevelId`).
    virtual int GetLevelID() const = 0;
};

/// The player's battle controller as portals read it when they spawn a player unit.
class BattleBoostSource {
  public:
    virtual ~BattleBoostSource() = default;
    /// The booster chosen for this battle (`mBattleBoost`), or null.
    virtual BoosterItemCtrl* GetBattleBoost() const = 0;
    /// The attack-speed boost is running (`mIsActiveAtkSpd`).
    virtual bool IsActiveAtkSpd() const = 0;
};
