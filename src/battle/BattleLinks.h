// The interfaces through which units and commanders reach the battle pieces built on top of them: portal
// towers and bosses, the enemy strategy and the battle controllers (the sound manager's volume is the
// shared widgets' WidgetLinks.h).
//
// Each is implemented by the component that plays the role (TowerCtrl, BossBehavior, EnemyCommanderAI,
// GamePlay, InfinitiGameMng) next to its Component base; units find it on the object that
// carries it with GetComponent<Interface>(), so the battle core never depends on those classes.
#pragma once

#include "platform/core/Math.h"
#include "widgets/WidgetLinks.h"

/// A battlefield object other than a unit that units target and hit: a portal tower or a boss.
class StrikeTarget {
  public:
    enum class eStrikeKind { STRIKE_TOWER, STRIKE_BOSS };

    virtual ~StrikeTarget() = default;
    virtual eStrikeKind GetStrikeKind() const = 0;
    /// A tower that is alive (alive and unlocked portal), or a boss with hit points above 0.
    virtual bool IsStrikeable() const = 0;
    /// The side (`CharactorType`) of a boss; towers carry no side and answer -1.
    virtual int GetStrikeSide() const = 0;
    /// One hit: a tower takes `dame` whole (portals have no defence); a boss applies its own defence
    /// and ignores the direction and the heavy flag.
    virtual void OnStrike(int dame, platform::Vector3 direction, bool heavy) = 0;

    bool IsTower() const { return GetStrikeKind() == eStrikeKind::STRIKE_TOWER; }
    bool IsBoss() const { return GetStrikeKind() == eStrikeKind::STRIKE_BOSS; }
};

/// A fighter whose animator's attack and take-damage states report to it: units and bosses.
class AttackAnimListener {
  public:
    virtual ~AttackAnimListener() = default;
    /// The attack state was entered: the strike starts.
    virtual void OnAtkAnimStart() = 0;
    /// The attack state was left, at the end of its clip or interrupted.
    virtual void OnAtkAnimationDone() = 0;
    /// The take-damage state was left: the fighter is free to act again.
    virtual void OnTakeDameAnimDone() = 0;
};

/// The strategy that plays a side (the enemy commander AI), on the commander's own object.
class CommanderStrategy {
  public:
    virtual ~CommanderStrategy() = default;
    /// A unit of the side died.
    virtual void OnTroopDie() = 0;
    /// A unit of the side died while standing in formation.
    virtual void OnTroopInformDie() = 0;
    /// A portal of the side was destroyed.
    virtual void OnSpawnerDie() = 0;
};

/// The player's battle controller (object "GamePlay"), told when the player's side leaves formation.
class PlayerFormListener {
  public:
    virtual ~PlayerFormListener() = default;
    virtual void PlayerDeactiveForm() = 0;
};

/// The infinite-mode manager (object "InfinitiGameMng" under "GamePlayObjs"), told of every unit removed.
class TroopRemovalListener {
  public:
    virtual ~TroopRemovalListener() = default;
    /// Position of the removed unit and its side (`CharactorType`).
    virtual void OnTroopDie(float x, float y, float z, int type) = 0;
};
