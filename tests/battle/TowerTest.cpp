// Portal towers: 1000 hit points without defence, destruction and what the managers hear, the portal
// going away 2.1 s later, and the shots that explode 2 s after firing where the unit stood.
#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleLinks.h"
#include "battle/CharSpawner.h"
#include "battle/CharSpawnerLinks.h"
#include "battle/TowerCtrl.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "support/BattleFixture.h"

namespace {

using platform::GameObject;
using platform::Vector3;
using testsupport::BattleField;
using testsupport::BattleTest;

using testsupport::GRUNT;
using testsupport::SPEARMAN;

// Keeps the reported portals in order, so a test can check both which portal died and that it was
// reported a single time; the remaining callbacks do nothing.
class RecordingBattlefield : public platform::Component, public SpawnerListener {
  public:
    std::vector<CharSpawner*> deaths;
    void OnSpawnerDie(CharSpawner* spawner) override { deaths.push_back(spawner); }
    void OnBossDie(int) override {}
    void EnemyReduceSpeed() override {}
    void EnemyActiveSpawnSpd(float, float) override {}
    int GetLevelID() const override { return 10; }
};

// Counts what the commander side hears. The test puts it on the "EnemyCommander" object and does
// not hand it to the portal, unlike the battlefield listener, which goes in through
// AsignBattlefield.
class TowerCountingStrategy : public platform::Component, public CommanderStrategy {
  public:
    int portalDeaths = 0;
    void OnTroopDie() override {}
    void OnTroopInformDie() override {}
    void OnSpawnerDie() override { ++portalDeaths; }
};

class TowerTest : public BattleTest {
  protected:
    // A failed assertion in SetUp keeps the test body from running, so the tests can rely on the
    // field being there.
    void SetUp() override { ASSERT_TRUE(battle.BuildSmallField()); }

    CharSpawner* EnemyPortal(Vector3 at) {
        GameObject* object = InstantiateTemplateAt(ENEMY_SPAWNER_TEMPLATE, at);
        auto* portal = object->GetComponent<CharSpawner>();
        portal->SetupAttribute({GRUNT, 1, 100.0f});
        return portal;
    }
    /// A player unit that stays where it is put.
    CharactorBehavior* Dummy(Vector3 at) {
        CharactorBehavior* unit = battle.Spawn(SPEARMAN, 1, at);
        BattleField::Freeze(*unit);
        return unit;
    }
};

TEST_F(TowerTest, AUnitWithAttack120TakesAPortalFrom1000To880WhateverItsDefence) {
    CharSpawner* portal = EnemyPortal({0, 0, 20});
    CharactorBehavior* spearman = battle.Spawn(SPEARMAN, 1, {0, 0, 17});
    battle.StepFrames(1);
    spearman->mDame = 120;
    TowerCtrl* tower = portal->mTower.Get();
    // Stops at the first drop in hit points, so a single blow is measured: 1000 − 120 = 880. The
    // spearman starts 3 units from the portal and has to land the blow itself within 10 seconds.
    battle.world().StepUntil([tower] { return tower->mHp < TowerCtrl::MAX_HP; }, 10.0f);
    EXPECT_EQ(tower->mHp, 880);
    EXPECT_EQ(tower->mHPBar->Value(), 880.0f);
}

TEST_F(TowerTest, TheHitThatReachesZeroDestroysThePortalAndItIsGoneTwoTenthsAfterTwoSeconds) {
    GameObject& manager = battle.world().CreateObject("BattlefieldMng");
    auto& battlefield = manager.AddComponent<RecordingBattlefield>();
    auto& strategy = battle.world().Find("EnemyCommander")->AddComponent<TowerCountingStrategy>();
    CharSpawner* portal = EnemyPortal({0, 0, 40});
    portal->AsignBattlefield(&battlefield);
    battle.StepFrames(1);
    portal->SetSpawnStatus(true);
    TowerCtrl* tower = portal->mTower.Get();

    // 600 + 300 leaves 100 of the 1000, so the tower is still a target. The next 250 overshoots by
    // 150, and the hit points stop at 0 instead of going negative.
    tower->OnTakeDame(600);
    tower->OnTakeDame(300);
    EXPECT_TRUE(tower->IsStrikeable());
    tower->OnTakeDame(250);
    EXPECT_EQ(tower->mHp, 0);
    EXPECT_FALSE(portal->IsAlive());
    EXPECT_FALSE(tower->IsStrikeable());
    // An ASSERT, because the next line indexes the first entry and must not run on an empty list.
    ASSERT_EQ(battlefield.deaths.size(), 1u);
    EXPECT_EQ(battlefield.deaths[0], portal);
    EXPECT_EQ(strategy.portalDeaths, 1);
    EXPECT_FALSE(tower->mHPBar->GetGameObject().ActiveSelf());
    EXPECT_FALSE(portal->GetTransform().Find("SpawningVFX")->GetGameObject().ActiveSelf());

    tower->OnTakeDame(100);  // further hits are ignored
    EXPECT_EQ(battlefield.deaths.size(), 1u);
    EXPECT_EQ(strategy.portalDeaths, 1);

    // The two steps bracket the removal delay: the portal is still there 2.0 s after the fatal hit
    // and gone at 2.2 s.
    battle.StepSeconds(2.0f);
    EXPECT_TRUE(portal->GetGameObject().ActiveSelf());
    battle.StepSeconds(0.2f);
    EXPECT_FALSE(portal->GetGameObject().ActiveSelf());
    // ActiveSelf reads the object's own flag, which can be on below an inactive parent. The effect
    // was switched off at death and has its flag back once the portal is gone.
    EXPECT_TRUE(portal->GetTransform().Find("SpawningVFX")->GetGameObject().ActiveSelf());
}

TEST_F(TowerTest, ATowerFiresOnlyAtUnitsInRangeAndItsShotExplodesTwoSecondsLaterWhereTheUnitStood) {
    CharSpawner* portal = EnemyPortal({0, 0, 40});
    TowerCtrl* tower = portal->mTower.Get();
    tower->mReloadSpeed = 3.0f;
    tower->mRange = 10.0f;
    tower->mDame = 40;
    tower->mHitRange = 2.0f;
    CharactorBehavior* far = Dummy({12, 0, 40});
    // Four seconds outlast the 3 s reload, and the unit 12 units away is outside the range of 10,
    // so the loaded gun has to wait.
    battle.StepSeconds(4.0f);
    EXPECT_GE(tower->mTimer, tower->mReloadSpeed) << "nothing in range: the reload stays full";

    CharactorBehavior* marked = Dummy({4, 0, 40});
    battle.StepFrames(1);
    EXPECT_EQ(tower->mTimer, 0.0f) << "fired";
    // Taken before the units are moved: this is the point the shot is bound to.
    const Vector3 impact = marked->GetTransform().Position();
    // The marked unit walks off; the far one steps onto the impact point.
    BattleField::Place(*marked, {4, 0, 46});
    // The units swap roles. The marked one now stands 6 units from the impact, beyond the hit
    // range of 2, and the other one right on it.
    BattleField::Place(*far, impact);
    const int markedHp = marked->mHP;
    const int farHp = far->mHP;
    // 1.9 s after firing nothing has happened yet; the further 0.2 s passes the 2 s mark.
    battle.StepSeconds(1.9f);
    EXPECT_EQ(far->mHP, farHp);
    battle.StepSeconds(0.2f);
    EXPECT_EQ(marked->mHP, markedHp);
    EXPECT_EQ(far->mHP, farHp - (40 - far->mDef));
    const Vector3 explosion = tower->mExploseVFX->GetTransform().Position();
    EXPECT_NEAR(explosion.x, impact.x, 1e-4f);
    EXPECT_NEAR(explosion.z, impact.z, 1e-4f);

    // At most one shot per reload.
    BattleField::Place(*marked, impact + Vector3{1, 0, 0});
    // About 2.6 s after the shot, with both units in range, the 3 s reload is still running, so
    // the timer lies strictly between 0 and full.
    battle.StepSeconds(0.5f);
    EXPECT_GT(tower->mTimer, 0.0f);
    EXPECT_LT(tower->mTimer, tower->mReloadSpeed);
}

TEST_F(TowerTest, APlayerPortalNeverFiresAndALockedOneIsNoTargetForTheEnemy) {
    GameObject* object = InstantiateTemplateAt(PLAYER_SPAWNER_TEMPLATE, {0, 0, 0});
    auto* portal = object->GetComponent<CharSpawner>();
    CharactorBehavior* grunt = battle.Spawn(GRUNT, 1, {0, 0, 6});
    battle.StepFrames(2);
    EXPECT_EQ(grunt->mTarget.Get(), object);
    portal->SetUnLockStatus(false, 3);
    battle.StepFrames(1);
    EXPECT_EQ(grunt->mTarget.Get(), nullptr);
    // Removed before the spearman arrives, so that the grunt cannot be what costs it hit points.
    battle.world().Destroy(grunt->GetGameObject());
    CharactorBehavior* spearman = Dummy({0, 0, 2});
    battle.StepSeconds(5.0f);
    EXPECT_EQ(spearman->mHP, spearman->mDefaltAttribute.mHp) << "player portals carry no gun";
}

TEST_F(TowerTest, RestartGivesTheTowerItsThousandHitPointsBack) {
    CharSpawner* portal = EnemyPortal({0, 0, 40});
    battle.StepFrames(1);
    TowerCtrl* tower = portal->mTower.Get();
    tower->OnTakeDame(TowerCtrl::MAX_HP);
    battle.StepSeconds(0.5f);
    tower->Restart();
    EXPECT_EQ(tower->mHp, TowerCtrl::MAX_HP);
    EXPECT_TRUE(tower->mIsAlive);
    EXPECT_EQ(tower->mHPBar->MaxValue(), 1000.0f);
    EXPECT_EQ(tower->mHPBar->Value(), 1000.0f);
    // 2.5 s after the fatal hit, which is past the moment the portal would have gone without the
    // restart.
    battle.StepSeconds(2.0f);
    EXPECT_TRUE(portal->GetGameObject().ActiveSelf()) << "a restart cancels the pending removal";
}

}  // namespace
