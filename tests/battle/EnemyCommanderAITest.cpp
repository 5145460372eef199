// The enemy strategy: the wave plan and its limits by battle number, the waves played out in time, the
// reactions to the balance of forces and to losses in formation, the portals' closing, and the boss.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BossBehavior.h"
#include "battle/CharSpawner.h"
#include "battle/CharSpawnerLinks.h"
#include "battle/EnemyCommanderAI.h"
#include "battle/TowerCtrl.h"
#include "platform/core/World.h"
#include "support/BattleFixture.h"

namespace {

using platform::GameObject;
using platform::Vector3;
using testsupport::BattleField;
using testsupport::BattleTest;

using testsupport::GRUNT;
using testsupport::SPEARMAN;
// Unit of the timing tolerance. Steps come due on frame boundaries, so times are compared to
// within two frames, about 0.033 seconds.
constexpr float FRAME_SECONDS = 1.0f / 60.0f;

/// The battlefield manager: records what the strategy asks for and passes it on to the enemy portals.
class AiRecordingField : public platform::Component, public SpawnerListener {
  public:
    // One request for faster spawning, with the world time at which it came; tests subtract the
    // battle's start from it.
    struct Boost {
        double at;
        float rate;
        float time;
    };
    std::vector<Boost> boosts;
    std::vector<double> closings;
    int enemyRanOut = 0;
    // Held as references that can turn empty, because a portal may be gone while the battle still
    // runs; both loops below check Get() before using one.
    std::vector<platform::Ref<CharSpawner>> portals;

    void OnSpawnerDie(CharSpawner* spawner) override {
        // A null spawner is how the side reports that its troops have run out, so the fall of an
        // actual portal is not counted here.
        if (!spawner) ++enemyRanOut;
    }
    void OnBossDie(int) override {}
    void EnemyReduceSpeed() override {
        closings.push_back(Now());
        for (auto& portal : portals) {
            // Closing goes through the same call as a wave's boost and differs by its rate, which
            // is why the end of a boost and a closing can meet on one portal.
            if (CharSpawner* p = portal.Get()) p->ActiveSpawnBoot(EnemyCommanderAI::CLOSE_RATE, 0.0f);
        }
    }
    void EnemyActiveSpawnSpd(float rate, float time) override {
        boosts.push_back({Now(), rate, time});
        for (auto& portal : portals) {
            if (CharSpawner* p = portal.Get()) p->ActiveSpawnBoot(rate, time);
        }
    }
    int GetLevelID() const override { return 0; }

  private:
    double Now() const { return GetWorld().GetTime().Now(); }
};

/// The small field stretched far enough up to take the boss's entry behind the enemy portals.
nlohmann::json FieldWithBossEntry() {
    nlohmann::json scene = testsupport::SmallFieldScene(5);
    for (auto& object : scene["objects"]) {
        // The limit is written to the object's first component by index, so reordering the
        // components in the scene would put it on the wrong one. A depth of 130 leaves room for
        // the boss's entry near 122.
        if (object["name"] == "Battlefield") object["components"][0]["mWalkableMax"] = {20, 130};
    }
    return scene;
}

class EnemyCommanderAITest : public BattleTest {
  protected:
    // The manager exists before the strategy is added, and one frame runs before the test body, so
    // both components have had a frame in the world before a test calls them.
    void SetUp() override {
        ASSERT_TRUE(battle.BuildFromJson(FieldWithBossEntry().dump()));
        manager = &battle.world().CreateObject("BattlefieldMng").AddComponent<AiRecordingField>();
        ai = &battle.world().Find("EnemyCommander")->AddComponent<EnemyCommanderAI>();
        battle.StepFrames(1);
    }

    double Now() { return battle.world().GetTime().Now(); }
    std::vector<BossBehavior*> Bosses() { return battle.world().FindObjectsOfType<BossBehavior>(); }
    CharactorBehavior* Dummy(int troopId, Vector3 at) {
        CharactorBehavior* unit = battle.Spawn(troopId, 1, at);
        BattleField::Freeze(*unit);
        return unit;
    }
    CharSpawner* EnemyPortal(Vector3 at) {
        auto* portal = InstantiateTemplateAt(ENEMY_SPAWNER_TEMPLATE, at)->GetComponent<CharSpawner>();
        portal->SetupAttribute({GRUNT, 1, 1000.0f});
        portal->AsignBattlefield(manager);
        // Without this entry the manager would record boosts and closings but not pass them on to
        // the portal.
        manager->portals.emplace_back(portal);
        return portal;
    }

    AiRecordingField* manager = nullptr;
    EnemyCommanderAI* ai = nullptr;
};

// The factor x is the battle number divided by 50 and held between 0.14 and 1. Battle 25 gives
// 0.5, so the first peak of 4.5 becomes 2.25; battle 5 would give 0.1 and is raised to 0.14;
// battle 90 is held at 1. Waits, formations and defence times do not scale.
TEST(EnemyWavePlan, WavesGrowWithTheBattleNumberUpToBattleFiftyAndNeverBelowFourteenHundredths) {
    const float peak[] = {4.5f, 9.2f, 17.5f, 23.0f, 32.5f, 35.5f};
    const float wait[] = {5, 15, 30, 20, 15, 15};
    const int form[] = {-1, 0, 0, 0, 0, 0};
    const float defence[] = {10, 10, 9.5f, 10, 10, 10};
    for (const auto& [battleId, x] :
         std::vector<std::pair<int, float>>{{25, 0.5f}, {5, 0.14f}, {1, 0.14f}, {50, 1.0f}, {90, 1.0f}}) {
        const std::vector<battleConfig::EnemyBattleWay> waves = EnemyCommanderAI::MakeWaves(battleId);
        ASSERT_EQ(waves.size(), 6u);
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_FLOAT_EQ(waves[i].mBootSpawnSpd, peak[i] * x) << "battle " << battleId << " wave " << i;
            EXPECT_EQ(waves[i].mWaitTime, wait[i]);
            EXPECT_EQ(waves[i].mFormId, form[i]);
            EXPECT_EQ(waves[i].mDefTime, defence[i]);
        }
    }
}

// The rows sit on both sides of the steps, such as 7 and 8 or 32 and 33. Battle 15 breaks the
// rising order between 14 and 16, and zero or negative numbers give all six waves.
TEST(EnemyWavePlan, TheNumberOfWavesFollowsTheBattleNumberAndBattleFifteenPlaysAllSix) {
    const std::vector<std::pair<int, int>> table = {{1, 0},  {2, 0},  {3, 1},   {4, 1},  {5, 2},  {7, 2},
                                                    {8, 3},  {14, 3}, {15, 6},  {16, 4}, {32, 4}, {33, 5},
                                                    {59, 5}, {60, 6}, {120, 6}, {0, 6},  {-4, 6}};
    for (const auto& [battleId, waves] : table)
        EXPECT_EQ(EnemyCommanderAI::WaveLimitOf(battleId), waves) << battleId;
}

TEST_F(EnemyCommanderAITest, Battle25PlaysFourWavesReleasesItsBoss6Point2SecondsIntoTheLastAndThenCloses) {
    ai->SetBossInfor(0, 2);
    const double start = Now();
    ai->OnBattleStart(25);
    ai->SetTotalSpawner(3);
    EXPECT_EQ(ai->mLimitWay, 4);
    battle.StepSeconds(100.0f);
    ASSERT_EQ(manager->boosts.size(), 4u);
    // A wave's defence starts after the previous defence and its own wait. That gives 5, then 5 +
    // 10 + 15 = 30, then 30 + 10 + 30 = 70, then 70 + 9.5 + 20 = 99.5. At 100 seconds the fourth
    // wave is thus half a second old and the boss not yet due.
    const double defenceStarts[] = {5, 30, 70, 99.5};
    const float rates[] = {2.25f, 4.6f, 8.75f, 11.5f};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(manager->boosts[i].at - start, defenceStarts[i], 2 * FRAME_SECONDS) << "wave " << i;
        EXPECT_FLOAT_EQ(manager->boosts[i].rate, rates[i]);
    }
    EXPECT_TRUE(ai->mIsSpeedupSpawn);
    EXPECT_TRUE(ai->mIsAlltroopDef);
    EXPECT_TRUE(battle.Commander(VIRUS)->mIsActiveForm);
    EXPECT_TRUE(Bosses().empty());

    // Steps only the time left up to 105.8, so rounding in the earlier steps does not add up. The
    // boss is due at 99.5 + 6.2 = 105.7.
    battle.StepSeconds(105.8f - static_cast<float>(Now() - start));
    ASSERT_EQ(Bosses().size(), 1u);
    BossBehavior* boss = Bosses().front();
    EXPECT_EQ(boss->mID, 0);
    EXPECT_EQ(boss->mLevel, 2);
    // The value is 2 once the boss is out; a battle that asks for a boss but has none stays at 1.
    EXPECT_EQ(ai->mIsReadyToReleaseBoss, 2);
    const Vector3 entry = boss->GetTransform().Position();
    EXPECT_NEAR(entry.z, 122.0f, 0.5f);
    EXPECT_NEAR(entry.y, 0.0f, 0.5f) << "landed on the ground";
    EXPECT_TRUE(manager->closings.empty());

    // This reaches about 109.8, just past the last wave's end at 99.5 + 10 = 109.5, when the
    // closing is requested and the formation dissolved.
    battle.StepSeconds(4.0f);
    ASSERT_EQ(manager->closings.size(), 1u);
    EXPECT_NEAR(manager->closings[0] - start, 109.5, 2 * FRAME_SECONDS);
    EXPECT_TRUE(ai->mIsAllSpawnerDead);
    EXPECT_FALSE(battle.Commander(VIRUS)->mIsActiveForm);
    EXPECT_EQ(Bosses().size(), 1u) << "one boss per battle";
}

TEST_F(EnemyCommanderAITest, ThePortalsCloseAtTheEndOfTheLastWaveEvenThoughTheirBoostEndsThen) {
    CharSpawner* left = EnemyPortal({-5, 0, 60});
    CharSpawner* right = EnemyPortal({5, 0, 60});
    battle.StepFrames(1);
    // Battle 3 has a single wave, whose wait of 5 and defence of 10 end it at 15 seconds. The
    // checks at 14.9 and 15.2 stand on either side of the moment when both the boost's end and the
    // closing reach the portals.
    ai->OnBattleStart(3);
    ai->SetTotalSpawner(2);
    battle.StepSeconds(14.9f);
    EXPECT_TRUE(left->IsAlive());
    EXPECT_NE(right->mSpawBoot, 0.0f) << "boosted for the wave";
    battle.StepSeconds(0.3f);
    EXPECT_FALSE(left->IsAlive());
    EXPECT_FALSE(right->IsAlive());
}

TEST_F(EnemyCommanderAITest, BattlesOneAndTwoCloseAtOnceAndAreOverWhenTheLastEnemyTroopFalls) {
    CharactorBehavior* grunt = Dummy(GRUNT, {0, 0, 50});
    ai->OnBattleStart(1);
    // With a limit of no waves, the closing is requested inside OnBattleStart itself; no frame is
    // stepped before this check.
    EXPECT_EQ(manager->closings.size(), 1u);
    EXPECT_TRUE(ai->mIsAllSpawnerDead);
    grunt->OnTakeDame(100000, {}, false);
    EXPECT_EQ(manager->enemyRanOut, 1);
}

TEST_F(EnemyCommanderAITest, ADueWaveWaitsInStepsOfTwoSecondsWhileTheEnemyHoldsSixtyPercentOfTheUnits) {
    Dummy(GRUNT, {-2, 0, 50});
    Dummy(GRUNT, {2, 0, 50});
    Dummy(SPEARMAN, {0, 0, 0});
    const double start = Now();
    ai->OnBattleStart(25);
    // By now the wave has come due at 5 and been tried again at 7, both times with the enemy
    // holding two of three units, about 67 percent.
    battle.StepSeconds(8.0f);
    EXPECT_TRUE(manager->boosts.empty());
    Dummy(SPEARMAN, {3, 0, 0});  // two of four: the next try goes ahead
    // The third try falls at 5 + 2 + 2 = 9, now with a share of 50 percent. The new spearman came
    // at 8, too late for the earlier tries.
    battle.StepSeconds(2.0f);
    ASSERT_EQ(manager->boosts.size(), 1u);
    EXPECT_NEAR(manager->boosts[0].at - start, 9.0, 2 * FRAME_SECONDS);
}

TEST_F(EnemyCommanderAITest, LosingBadlyBringsTheNextWaveForwardUnlessOneIsRunning) {
    CharactorBehavior* grunt = Dummy(GRUNT, {0, 0, 50});
    Dummy(GRUNT, {2, 0, 50});
    for (float x : {-3.0f, 0.0f, 3.0f, 6.0f, 9.0f}) Dummy(SPEARMAN, {x, 0, 0});
    const double start = Now();
    ai->OnBattleStart(25);
    battle.StepSeconds(1.0f);
    grunt->OnTakeDame(100000, {}, false);  // 2 of 7, the dying one counted
    // The first wave would be due at 5. The loss brings it forward to 1 second within the death
    // call itself, since no frame runs in between.
    ASSERT_EQ(manager->boosts.size(), 1u);
    EXPECT_NEAR(manager->boosts[0].at - start, 1.0, 2 * FRAME_SECONDS);
    EXPECT_TRUE(ai->mIsSpeedupSpawn);

    Dummy(GRUNT, {4, 0, 50})->OnTakeDame(100000, {}, false);
    EXPECT_EQ(manager->boosts.size(), 1u) << "a defensive phase is running";
    // The wave brought forward at 1 ends its defence at 11. This steps to 11.5, and the index
    // moves from 0 to 1, so the second loss did not skip a wave.
    battle.StepSeconds(10.5f);
    EXPECT_EQ(ai->mCurrentWay, 1);
}

TEST_F(EnemyCommanderAITest, FourLossesInFormationSendTheWholeFormationIntoTheAttack) {
    std::vector<CharactorBehavior*> grunts;
    for (int i = 0; i < 6; ++i)
        grunts.push_back(battle.Spawn(GRUNT, 1, {static_cast<float>(i) * 1.5f - 4.0f, 0, 60}));
    battle.StepFrames(1);
    // Sets the defensive phase by hand, so the losses can be tested without playing a wave up to
    // that point.
    ai->mIsAlltroopDef = true;
    battle.Commander(VIRUS)->ActiveFrom(0);
    for (int i = 0; i < 3; ++i) grunts[static_cast<std::size_t>(i)]->OnTakeDame(100000, {}, false);
    EXPECT_EQ(ai->mNumOfTroopInFormDie, 3);
    EXPECT_TRUE(grunts[5]->mIsFormMode);
    // The fourth loss acts inside the death call: the count returns to 0 for the next formation,
    // and even grunt 5, which was not hit, is released.
    grunts[3]->OnTakeDame(100000, {}, false);
    EXPECT_EQ(ai->mNumOfTroopInFormDie, 0);
    EXPECT_FALSE(grunts[5]->mIsFormMode);
    EXPECT_FALSE(battle.Commander(VIRUS)->mIsActiveForm);
}

TEST_F(EnemyCommanderAITest, DownToOnePortalTheBossComesAtOnceButABattleWithoutBossNeverMakesOne) {
    CharSpawner* first = EnemyPortal({-5, 0, 60});
    EnemyPortal({5, 0, 60});
    battle.StepFrames(1);
    // An id of -1 means a battle without a boss. Losing a portal still marks the release as asked
    // for, yet 120 seconds, well past the usual 105.7, must bring none.
    ai->SetBossInfor(-1, -1);
    ai->OnBattleStart(25);
    ai->SetTotalSpawner(2);
    first->mTower->OnTakeDame(TowerCtrl::MAX_HP);
    EXPECT_EQ(ai->mTotalAliveSpawner, 1);
    EXPECT_EQ(ai->mIsReadyToReleaseBoss, 1);
    battle.StepSeconds(120.0f);
    EXPECT_TRUE(Bosses().empty());

    // The same strategy object plays a second battle, so the restart has to clear what the first
    // one left. The boss is named after the restart and before the new start.
    ai->OnBattelRestart();
    ai->SetBossInfor(3, 1);
    ai->OnBattleStart(25);
    ai->SetTotalSpawner(2);
    // The strategy is told directly, with no portal falling: two less one leaves one, and the boss
    // must appear a frame later instead of near the end.
    ai->OnSpawnerDie();
    battle.StepFrames(1);
    ASSERT_EQ(Bosses().size(), 1u);
    EXPECT_EQ(Bosses().front()->mID, 3);
}

TEST_F(EnemyCommanderAITest, TheEndOfTheBattleCancelsEveryPendingStep) {
    ai->SetBossInfor(0, 1);
    ai->OnBattleStart(25);
    // At 6 seconds the first wave is one second into its defence, so the rest of the plan is still
    // pending: three waves, the boss and the closing at 109.5. The 120 seconds that follow would
    // reveal any step left alive.
    battle.StepSeconds(6.0f);
    ASSERT_EQ(manager->boosts.size(), 1u);
    ai->OnBattleEnded();
    battle.StepSeconds(120.0f);
    EXPECT_EQ(manager->boosts.size(), 1u);
    EXPECT_TRUE(manager->closings.empty());
    EXPECT_TRUE(Bosses().empty());

    ai->OnBattelRestart();
    EXPECT_EQ(ai->mCurrentWay, 0);
    EXPECT_FALSE(ai->mIsAlltroopDef);
    EXPECT_FALSE(ai->mIsAllSpawnerDead);
}

}  // namespace
