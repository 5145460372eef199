// Bosses: levels multiplying the template's stats, the hunt for the nearest player unit or portal, the
// cooldown strikes by weapon or area, hits through defence, death and what it reports, and victory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BossBehavior.h"
#include "battle/CharSpawner.h"
#include "battle/CharSpawnerLinks.h"
#include "battle/TowerCtrl.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "support/BattleFixture.h"

namespace {

using platform::GameObject;
using platform::Vector3;
using testsupport::BattleField;
using testsupport::BattleTest;

using testsupport::SPEARMAN;
constexpr int GOLEM = 7;
constexpr int WEAPON_BOSS = 0;  ///< strikes with its weapon
constexpr int AREA_BOSS = 4;    ///< strikes an area in front of it

// Takes the battlefield's place as listener and keeps the id from each boss death in order, so
// that a death reported twice shows as a second entry.
class BossRecordingField : public platform::Component, public SpawnerListener {
  public:
    std::vector<int> bossDeaths;
    void OnSpawnerDie(CharSpawner*) override {}
    void OnBossDie(int bossId) override { bossDeaths.push_back(bossId); }
    void EnemyReduceSpeed() override {}
    void EnemyActiveSpawnSpd(float, float) override {}
    int GetLevelID() const override { return 10; }
};

class BossTest : public BattleTest {
  protected:
    void SetUp() override { ASSERT_TRUE(battle.BuildSmallField()); }

    BossBehavior* MakeBoss(int id, Vector3 at) {
        GameObject* object = InstantiateTemplateAt("Templates/Bosses/Boss_" + std::to_string(id), at);
        return object ? object->GetComponent<BossBehavior>() : nullptr;
    }
    /// A player unit that stays where it is put, tough enough to take several strikes.
    CharactorBehavior* Dummy(Vector3 at, int troopId = GOLEM) {
        CharactorBehavior* unit = battle.Spawn(troopId, 1, at);
        BattleField::Freeze(*unit);
        return unit;
    }
};

struct LevelCase {
    int level;
    int hp, dame, def;
    float countdownBefore;
    int hpAfter, dameAfter, defAfter;
    float countdownAfter;
};

class BossLevels : public BossTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(BossLevels, EachLevelAboveOneGrowsHitPointsAndAttackByOneAndAQuarterAndTheCooldownIsAtLeastFour) {
    const LevelCase& c = GetParam();
    BossBehavior* boss = MakeBoss(WEAPON_BOSS, {0, 0, 50});
    ASSERT_NE(boss, nullptr);
    boss->mHP = c.hp;
    boss->mDame = c.dame;
    boss->mDef = c.def;
    boss->ATK_COUNTDOWN = c.countdownBefore;
    // SetLevel multiplies the stats the boss holds at that moment, so the four values must be
    // written before it. Writing them also frees the expected numbers from the template's data.
    boss->SetLevel(c.level);
    EXPECT_EQ(boss->mHP, c.hpAfter);
    EXPECT_EQ(boss->mDame, c.dameAfter);
    EXPECT_EQ(boss->mDef, c.defAfter);
    EXPECT_FLOAT_EQ(boss->ATK_COUNTDOWN, c.countdownAfter);
    EXPECT_EQ(boss->mLevel, c.level);
    EXPECT_EQ(boss->mLevelTxt->mText, std::to_string(c.level));
}

// Each level above one multiplies by 2.25 and drops the fraction before the next. At level 3 an
// attack of 50 becomes 112, then 252; rounding once at the end would give 253. Hit points go 1000,
// 2250, 5062. Defence less than doubles per level, as in 5 to 9. The cooldown falls from 6.0 to
// 5.5 at level 2, and one of 2.0 is raised to 4.
INSTANTIATE_TEST_SUITE_P(Table, BossLevels,
                         testing::Values(LevelCase{3, 1000, 50, 20, 2.0f, 5062, 252, 76, 4.0f},
                                         LevelCase{1, 1000, 50, 20, 2.0f, 1000, 50, 20, 4.0f},
                                         LevelCase{1, 800, 30, 5, 6.0f, 800, 30, 5, 6.0f},
                                         LevelCase{2, 800, 30, 5, 6.0f, 1800, 67, 9, 5.5f}));

TEST_F(BossTest, EveryBossOfTheBattleCatalogueHasATemplateOfItsIdOnTheEnemySide) {
    for (int id = 0; id < 12; ++id) {
        BossBehavior* boss = MakeBoss(id, {0, 0, 50});
        ASSERT_NE(boss, nullptr) << "boss " << id;
        EXPECT_EQ(boss->mID, id);
        EXPECT_EQ(boss->mType, VIRUS);
        EXPECT_TRUE(boss->GetGameObject().CompareTag(VIRUS_TAG));
        EXPECT_TRUE(boss->mIsUseNewDameMaker || boss->mAtkComponent)
            << "boss " << id << " has no way to strike";
        battle.world().Destroy(boss->GetGameObject());
        battle.StepFrames(1);
    }
}

TEST_F(BossTest, AWeaponBossWalksToTheNearestPlayerUnitAndStrikesItOncePerCooldown) {
    BossBehavior* boss = MakeBoss(WEAPON_BOSS, {0, 0, 30});
    boss->SetLevel(1);
    CharactorBehavior* near = Dummy({0, 0, 20});
    CharactorBehavior* far = Dummy({6, 0, 5});
    const int full = near->mHP;
    battle.StepFrames(2);
    EXPECT_EQ(boss->mTarget.Get(), &near->GetGameObject());
    battle.world().StepUntil([near, full] { return near->mHP < full; }, 15.0f);
    const int struck = full - near->mHP;
    EXPECT_EQ(struck, boss->mDame - near->mDef);
    EXPECT_EQ(far->mHP, far->mDefaltAttribute.mHp);
    // Checks both ends of the cooldown. With the least cooldown of 4 seconds, 3.5 have passed
    // after this step and 5.5 after the next, which leaves room for a second strike but not for a
    // third.
    battle.StepSeconds(boss->ATK_COUNTDOWN - 0.5f);
    EXPECT_EQ(full - near->mHP, struck) << "no second strike within the cooldown";
    battle.StepSeconds(2.0f);
    EXPECT_EQ(full - near->mHP, 2 * struck);
}

TEST_F(BossTest, AWeaponBossBreaksThePlayersPortals) {
    GameObject* object = InstantiateTemplateAt(PLAYER_SPAWNER_TEMPLATE, {0, 0, 10});
    TowerCtrl* tower = object->GetComponent<TowerCtrl>();
    BossBehavior* boss = MakeBoss(WEAPON_BOSS, {0, 0, 25});
    boss->SetLevel(1);
    // With no player unit on the field the portal is the only target. StepUntil stops as soon as
    // its hit points drop, so the loss is one strike, taken in full.
    battle.world().StepUntil([tower] { return tower->mHp < TowerCtrl::MAX_HP; }, 20.0f);
    EXPECT_EQ(tower->mHp, TowerCtrl::MAX_HP - boss->mDame) << "portals have no defence";
}

TEST_F(BossTest, AnAreaBossHitsEveryPlayerUnitAroundItsStrikePoint) {
    BossBehavior* boss = MakeBoss(AREA_BOSS, {0, 0, 30});
    boss->SetLevel(1);
    CharactorBehavior* first = Dummy({0, 0, 22});
    CharactorBehavior* second = Dummy({1.5f, 0, 22});
    CharactorBehavior* apart = Dummy({12, 0, 22});
    // One value serves for the three units because they are spawned alike except for their places.
    const int full = first->mHP;
    battle.world().StepUntil([first, full] { return first->mHP < full; }, 15.0f);
    EXPECT_EQ(full - first->mHP, boss->mDame - first->mDef);
    // The world has not been stepped since the first unit's loss was seen, so both must have been
    // hit within the same step.
    EXPECT_EQ(full - second->mHP, boss->mDame - second->mDef);
    EXPECT_EQ(apart->mHP, full);
}

TEST_F(BossTest, HitsLoseTheBossesDefenceAndItsDeathIsReportedAndItIsGoneAfterOnePointSixSeconds) {
    // The test does not hand this listener to the boss, so the object's name and its creation
    // before the boss's first frame are part of the set-up.
    GameObject& manager = battle.world().CreateObject("BattlefieldMng");
    auto& battlefield = manager.AddComponent<BossRecordingField>();
    BossBehavior* boss = MakeBoss(WEAPON_BOSS, {0, 0, 50});
    boss->SetLevel(1);
    battle.StepFrames(1);
    const int hp = boss->mHP;
    // A hit of 30 over the defence costs exactly 30 hit points. The hit of 1 below does not get
    // through the defence and still costs one, which makes 31 together.
    boss->OnTakeDame(boss->mDef + 30, {1, 0, 0}, true);
    EXPECT_EQ(boss->mHP, hp - 30);
    boss->OnTakeDame(1, {}, false);
    EXPECT_EQ(boss->mHP, hp - 31) << "at least one point per hit";
    EXPECT_EQ(boss->mHPBar->Value(), static_cast<float>(hp - 31));

    boss->OnStrike(1000000, {}, false);
    // Far more damage than hit points leaves exactly 0, and the death is reported within the call:
    // no frame is stepped before these checks.
    EXPECT_EQ(boss->mHP, 0);
    EXPECT_FALSE(boss->IsStrikeable());
    EXPECT_EQ(boss->mAnimState, ANIME_STATE_DIE);
    EXPECT_FALSE(boss->GetGameObject().GetComponent<platform::NavMeshAgent>()->Enabled());
    ASSERT_EQ(battlefield.bossDeaths.size(), 1u);
    EXPECT_EQ(battlefield.bossDeaths[0], WEAPON_BOSS);
    boss->OnTakeDame(100, {}, false);
    EXPECT_EQ(battlefield.bossDeaths.size(), 1u);

    // The Ref can be asked after the object is gone, which the raw boss pointer cannot. The steps
    // end at 1.5 and 1.7 seconds, on either side of the 1.6.
    const platform::Ref<GameObject> object(&boss->GetGameObject());
    battle.StepSeconds(1.5f);
    EXPECT_TRUE(object);
    battle.StepSeconds(0.2f);
    EXPECT_FALSE(object);
}

TEST_F(BossTest, UnitsTargetAndKillABoss) {
    BossBehavior* boss = MakeBoss(WEAPON_BOSS, {0, 0, 30});
    boss->mHP = 50;
    boss->mIsActiveAutoAtk = false;
    CharactorBehavior* spearman = battle.Spawn(SPEARMAN, 1, {0, 0, 24});
    battle.StepFrames(2);
    EXPECT_EQ(spearman->mTarget.Get(), &boss->GetGameObject());
    // Stepping stops once the boss is dead, well before its object is removed, so the pointer is
    // still good on the next line.
    battle.world().StepUntil([boss] { return !boss->IsAlive(); }, 20.0f);
    EXPECT_FALSE(boss->IsAlive());
}

TEST_F(BossTest, ABossWithNothingLeftToAttackStandsIdleAndItsVictoryStopsIt) {
    BossBehavior* boss = MakeBoss(WEAPON_BOSS, {0, 0, 30});
    battle.StepSeconds(1.0f);
    EXPECT_EQ(boss->mTarget.Get(), nullptr);
    EXPECT_EQ(boss->mAnimState, ANIME_STATE_IDLE);
    EXPECT_TRUE(boss->GetGameObject().GetComponent<platform::Animator>()->IsName("Idle"));

    // Victory is called directly and checked without a step, so it must set the state and the
    // agent at once.
    boss->Victory();
    const auto* agent = boss->GetGameObject().GetComponent<platform::NavMeshAgent>();
    EXPECT_EQ(boss->mAnimState, ANIME_STATE_VICTORY);
    EXPECT_EQ(agent->stoppingDistance, 0.0f);
    EXPECT_FALSE(agent->updatePosition);
    EXPECT_FALSE(agent->updateRotation);
}

}  // namespace
