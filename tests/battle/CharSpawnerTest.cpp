// Portals: the spawn rhythm and its boost, the player's troop cap, the initial and skill bursts, closing,
// restart, the lock, the saved troop choice, and what a spawned unit gets in a battle the player fights.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/BoosterItemCtrl.h"
#include "battle/CharSpawner.h"
#include "battle/CharSpawnerLinks.h"
#include "battle/TowerCtrl.h"
#include "catalogue/ArmyConfig.h"
#include "platform/fx/Figure.h"
#include "platform/io/Preferences.h"
#include "platform/io/TempFolder.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "support/BattleFixture.h"

namespace {

using platform::GameObject;
using platform::Vector3;
using testsupport::BattleField;
using testsupport::BattleTest;

using testsupport::ARCHER;
using testsupport::GRUNT;
using testsupport::SPEARMAN;
// One step of the world as SpawnTimes counts it. The tests allow 1.5 of these, 0.025 seconds,
// since a spawn can only be seen at the end of a frame.
constexpr float FRAME = 1.0f / 60.0f;

/// The player's battle controller as a portal reads it.
class FakeGamePlay : public platform::Component, public BattleBoostSource {
  public:
    platform::Ref<BoosterItemCtrl> booster;
    bool atkSpd = false;
    BoosterItemCtrl* GetBattleBoost() const override { return booster.Get(); }
    bool IsActiveAtkSpd() const override { return atkSpd; }
};

/// The battlefield manager: only the battle number matters to a portal.
class FakeBattlefield : public platform::Component, public SpawnerListener {
  public:
    int level = 10;
    void OnSpawnerDie(CharSpawner*) override {}
    void OnBossDie(int) override {}
    void EnemyReduceSpeed() override {}
    void EnemyActiveSpawnSpd(float, float) override {}
    int GetLevelID() const override { return level; }
};

class CharSpawnerTest : public BattleTest {
  protected:
    void SetUp() override {
        // The game opens its preferences at start; here they live in a folder of the test's own, which goes
        // with the test together with the backup the preferences keep beside their file.
        platform::Preferences::Open(mPrefsFolder / "prefs.json");
        ASSERT_TRUE(battle.BuildSmallField());
        auto& army = battle.Army();
        // The player owns two troops: the spearman at level 3 and the archer at level 2. The
        // troop-choice test relies on troop 2 being absent.
        army.mListArmies = {{SPEARMAN, 3, 0}, {ARCHER, 2, 0}};
        army.mListPortal = {{0, 1, 0, 6.0f, 100}};
    }
    // gtest runs TearDown before it destroys the fixture, so the preferences are closed while
    // their folder still exists.
    void TearDown() override { platform::Preferences::Close(); }

    CharSpawner* EnemyPortal(Vector3 at, float interval, int troopId = GRUNT) {
        CharSpawner* portal = MakePortal(ENEMY_SPAWNER_TEMPLATE, at);
        portal->SetupAttribute({troopId, 1, interval});
        return portal;
    }
    // The portal's id picks its key in the preferences, PortalSave_5 for id 5, so portals made
    // with the same id share a troop choice. A saved choice replaces the spearman set here.
    CharSpawner* PlayerPortal(Vector3 at, float interval, int portalId = 0) {
        CharSpawner* portal = MakePortal(PLAYER_SPAWNER_TEMPLATE, at);
        portal->SetupAttribute({SPEARMAN, 3, interval});
        portal->SetPortalId(portalId);
        return portal;
    }
    FakeGamePlay& AddGamePlay() {
        return battle.world().CreateObject("GamePlay").AddComponent<FakeGamePlay>();
    }
    /// Steps frame by frame and returns the game times at which the side got a new unit.
    std::vector<double> SpawnTimes(int side, float seconds) {
        std::vector<double> times;
        std::size_t count = battle.Units(side).size();
        // Adding a half rounds to the nearest frame: 6.2 seconds are 372 frames even if the float
        // product falls just short of that.
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            battle.StepFrames(1);
            const std::size_t now = battle.Units(side).size();
            // Units that arrive in the same frame each get an entry with the same time. When units
            // leave, count follows them down, and a spawn in the same frame as a loss goes unseen.
            for (std::size_t n = count; n < now; ++n) times.push_back(battle.world().GetTime().Now());
            count = now;
        }
        return times;
    }
    double Now() { return battle.world().GetTime().Now(); }

  private:
    iotest::TempFolder mPrefsFolder;

    CharSpawner* MakePortal(const char* templatePath, Vector3 at) {
        GameObject* object = InstantiateTemplateAt(templatePath, at);
        return object ? object->GetComponent<CharSpawner>() : nullptr;
    }
};

// Gives one gap fewer than times: 3, 6, 9 becomes 3, 3. Fewer than two times give no gaps, and a
// loop over them would check nothing, so the tests assert the number of units first.
std::vector<double> Gaps(const std::vector<double>& times) {
    std::vector<double> gaps;
    for (std::size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
    return gaps;
}

TEST_F(CharSpawnerTest, AThreeSecondPortalSpawnsEveryThreeSecondsAndTwiceAsOftenWhileBoostedByOne) {
    CharSpawner* portal = EnemyPortal({0, 0, 60}, 3.0f);
    battle.StepFrames(1);
    portal->SetSpawnStatus(true);
    // Spawns come at about 3, 6 and 9 seconds; the extra half second keeps the third clear of the
    // end.
    const std::vector<double> plain = SpawnTimes(VIRUS, 9.5f);
    ASSERT_EQ(plain.size(), 3u);
    for (double gap : Gaps(plain)) EXPECT_NEAR(gap, 3.0, 1.5 * FRAME);

    // A boost of 1 divides the interval by 1 + 1, from 3 to 1.5 seconds.
    portal->ActiveSpawnBoot(1.0f, 100.0f);
    portal->ActiveSpawnBoot(4.0f, 1.0f);  // a second boost while one runs changes nothing
    EXPECT_EQ(portal->mSpawBoot, 1.0f);
    // Part of the running interval has passed already, so the first boosted unit comes early. Its
    // time is not judged, as Gaps compares only units within this list.
    const std::vector<double> boosted = SpawnTimes(VIRUS, 6.2f);
    ASSERT_GE(boosted.size(), 4u);
    for (double gap : Gaps(boosted)) EXPECT_NEAR(gap, 1.5, 1.5 * FRAME);
}

TEST_F(CharSpawnerTest, APortalWithIntervalZeroSpawnsOneUnitEveryFrameWhileRunning) {
    CharSpawner* portal = EnemyPortal({0, 0, 60}, 0.0f);
    battle.StepFrames(1);
    portal->SetSpawnStatus(true);
    battle.StepFrames(10);
    EXPECT_EQ(battle.Units(VIRUS).size(), 10u);
    portal->SetSpawnStatus(false);
    battle.StepFrames(10);
    EXPECT_EQ(battle.Units(VIRUS).size(), 10u);
}

TEST_F(CharSpawnerTest, APlayerPortalAtTheTroopCapFreezesItsBarUntilAUnitOfItsSideIsGone) {
    // Units join the player's commander, whose LIMITTROOPS is the cap, only when a player
    // controller is on the field.
    AddGamePlay();
    battle.Commander(CELL)->LIMITTROOPS = 3;
    CharSpawner* portal = PlayerPortal({0, 0, -5}, 0.5f);
    battle.StepFrames(1);
    portal->SetSpawnStatus(true);
    // 2.4 seconds hold four intervals of 0.5, so three units show that the cap held back the
    // fourth.
    battle.StepSeconds(2.4f);
    // The portal itself carries the side's tag and is taken off as the army's one portal.
    ASSERT_EQ(battle.Units(CELL).size(), 3u);
    const float frozenTimer = portal->mTimer;
    const float frozenBar = portal->mSpawnTimerBar->Value();
    battle.StepSeconds(2.0f);
    EXPECT_EQ(battle.Units(CELL).size(), 3u);
    // Compared without a tolerance, since a frozen timer must not move at all, even over two more
    // seconds.
    EXPECT_EQ(portal->mTimer, frozenTimer);
    EXPECT_EQ(portal->mSpawnTimerBar->Value(), frozenBar);

    CharactorBehavior* victim = battle.Units(CELL).front();
    victim->OnTakeDame(100000, {0, 0, 0}, false);
    battle.StepSeconds(1.0f);  // dying, still on the field
    // A dying unit still fills its place under the cap, so no new one comes during this second.
    EXPECT_EQ(battle.Units(CELL).size(), 3u);
    battle.StepSeconds(1.5f);
    EXPECT_EQ(battle.Units(CELL).size(), 3u);
    // The count of 3 alone would also fit a victim that was still lying there. Three alive shows
    // that it is gone and a new unit has taken its place.
    EXPECT_EQ(battle.AliveCount(CELL), 3);
}

TEST_F(CharSpawnerTest, TheInitialBurstPlacesUnitsAtAQuarterSecondRhythmAfterSixtyFiveHundredths) {
    CharSpawner* portal = EnemyPortal({0, 0, 60}, 100.0f);
    battle.StepFrames(1);
    const double start = Now();
    portal->SpawnIntance(3);
    const std::vector<double> times = SpawnTimes(VIRUS, 2.0f);
    ASSERT_EQ(times.size(), 3u);
    // The first unit waits 0.65 seconds and each later one 0.25 more: 0.65 + 0.25 = 0.90, and 0.90
    // + 0.25 = 1.15.
    const double expected[] = {0.65, 0.90, 1.15};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(times[i] - start, expected[i], 1.5 * FRAME) << "unit " << i;
    EXPECT_TRUE(portal->_gameStarted);
}

TEST_F(CharSpawnerTest, ASkillBurstSpawnsItsUnitsSixHundredthsApart) {
    CharSpawner* portal = EnemyPortal({0, 0, 60}, 100.0f);
    battle.StepFrames(1);
    portal->IncontiniusSpawnChar(4);
    const std::vector<double> times = SpawnTimes(VIRUS, 0.5f);
    ASSERT_EQ(times.size(), 4u);
    // At 60 frames a second 0.06 seconds are 3.6 frames, so single gaps come out as 3 or 4 frames,
    // about 0.050 or 0.067, both within the tolerance.
    for (double gap : Gaps(times)) EXPECT_NEAR(gap, 0.06, 1.5 * FRAME);
}

TEST_F(CharSpawnerTest, ALockedPortalIgnoresBurstsShowsItsLockAndIsNoTarget) {
    CharSpawner* portal = PlayerPortal({0, 0, -5}, 100.0f);
    // The number given is one below the one shown: 9 becomes "Unlock lvl 10" on the label.
    portal->SetUnLockStatus(false, 9);
    battle.StepFrames(1);
    // Both bursts and the regular rhythm are asked for while the portal is locked. The two seconds
    // that follow are long enough for either burst to have finished.
    portal->SpawnIntance(3);
    portal->IncontiniusSpawnChar(3);
    portal->SetSpawnStatus(true);
    battle.StepSeconds(2.0f);
    EXPECT_TRUE(battle.Units(CELL).empty());
    EXPECT_FALSE(portal->IsAlive());
    EXPECT_FALSE(portal->mTower->IsStrikeable());
    EXPECT_EQ(portal->GetGameObject().GetComponent<platform::Figure>()->mPalette, "locked");
    EXPECT_TRUE(portal->mLockImg->ActiveSelf());
    EXPECT_FALSE(portal->mTroopImg->ActiveSelf());
    const auto* text =
        portal->mLockImg->GetTransform().GetChild(1)->GetGameObject().GetComponent<platform::ui::Text>();
    EXPECT_EQ(text->mText, "Unlock lvl 10");
    EXPECT_FALSE(portal->mHpBar->ActiveSelf()) << "a locked portal shows no bars in a battle";

    portal->SetUnLockStatus(true, -1);
    EXPECT_TRUE(portal->IsAlive());
    EXPECT_EQ(portal->GetGameObject().GetComponent<platform::Figure>()->mPalette, "player");
    EXPECT_FALSE(portal->mLockImg->ActiveSelf());
}

TEST_F(CharSpawnerTest, AClosedPortalSpawnsNothingMoreIsSkippedByTargetSearchesAndShrinksAway) {
    CharSpawner* portal = EnemyPortal({0, 0, 30}, 0.5f);
    CharactorBehavior* spearman = battle.Spawn(SPEARMAN, 1, {0, 0, 20});
    battle.StepFrames(2);
    EXPECT_EQ(spearman->mTarget.Get(), &portal->GetGameObject());
    // The negative boost of -0.65 is the order to close, and it counts at once: IsAlive turns
    // false before a frame has passed.
    portal->ActiveSpawnBoot(-0.65f, 0.0f);
    EXPECT_FALSE(portal->IsAlive());
    portal->SetSpawnStatus(true);
    battle.StepFrames(2);
    EXPECT_EQ(spearman->mTarget.Get(), nullptr);
    battle.StepSeconds(1.4f);
    EXPECT_TRUE(battle.Units(VIRUS).empty());
    EXPECT_NEAR(portal->GetTransform().LocalScale().x, CharSpawner::CLOSED_SCALE, 1e-4f);
    EXPECT_FALSE(portal->mVfx->ActiveSelf());
    EXPECT_FALSE(portal->mCanvas->ActiveSelf());
}

TEST_F(CharSpawnerTest, ABoostSwellsThePortalAndItsEndBringsItBackToRest) {
    CharSpawner* portal = EnemyPortal({0, 0, 60}, 3.0f);
    battle.StepFrames(1);
    portal->ActiveSpawnBoot(2.0f, 1.0f);
    EXPECT_TRUE(portal->mSpdBoostImg->ActiveSelf());
    // Half a second is inside the boost of one second. After the next step 1.5 seconds have
    // passed, so the boost has ended and the scale has had half a second to settle.
    battle.StepSeconds(0.5f);
    EXPECT_NEAR(portal->GetTransform().LocalScale().x, CharSpawner::BOOST_SCALE, 1e-4f);
    battle.StepSeconds(1.0f);
    EXPECT_EQ(portal->mSpawBoot, 0.0f);
    EXPECT_FALSE(portal->mSpdBoostImg->ActiveSelf());
    EXPECT_NEAR(portal->GetTransform().LocalScale().x, CharSpawner::REST_SCALE, 1e-4f);
}

TEST_F(CharSpawnerTest, RestartBringsADestroyedAndClosedPortalBackToItsStateBeforeTheBattle) {
    CharSpawner* portal = EnemyPortal({0, 0, 60}, 0.5f);
    battle.StepFrames(1);
    portal->SetSpawnStatus(true);
    // The five units of this burst would come at 0.65 to 1.65 seconds, so stopping at 0.8 leaves
    // four of them pending when the portal is closed and destroyed.
    portal->SpawnIntance(5);
    battle.StepSeconds(0.8f);
    portal->ActiveSpawnBoot(-0.65f, 0.0f);
    portal->mTower->OnTakeDame(TowerCtrl::MAX_HP);
    battle.StepSeconds(3.0f);
    ASSERT_FALSE(portal->GetGameObject().ActiveSelf());
    const std::size_t before = battle.Units(VIRUS).size();

    portal->RestartGame();
    EXPECT_TRUE(portal->GetGameObject().ActiveSelf());
    EXPECT_TRUE(portal->IsAlive());
    EXPECT_FALSE(portal->mIsStartSpawn);
    EXPECT_FALSE(portal->_gameStarted);
    EXPECT_EQ(portal->mSpawBoot, 0.0f);
    EXPECT_EQ(portal->mTimer, 0.0f);
    EXPECT_EQ(portal->mTower->mHp, TowerCtrl::MAX_HP);
    // Compared exactly, since RestartGame puts the scale back within the call; no frame runs in
    // between.
    EXPECT_EQ(portal->GetTransform().LocalScale().x, CharSpawner::REST_SCALE);
    EXPECT_TRUE(portal->mVfx->ActiveSelf());
    EXPECT_TRUE(portal->mCanvas->ActiveSelf());
    EXPECT_FALSE(portal->mHpBar->ActiveSelf());
    // Long enough for the pending burst units and for six regular intervals, so a leftover of the
    // old battle would show up in the count.
    battle.StepSeconds(3.0f);
    EXPECT_EQ(battle.Units(VIRUS).size(), before) << "nothing of the battle before spawns on";
}

TEST_F(CharSpawnerTest, ThePlayersTroopChoiceIsSavedPerPortalAndTakenUpByTheNextPortalWithThatId) {
    CharSpawner* first = PlayerPortal({0, 0, -5}, 6.0f, 5);
    battle.StepFrames(1);
    EXPECT_EQ(first->mAttribute.CHAR_ID, SPEARMAN) << "no saved choice: troop 0";
    first->TroopSelectedStatusChange();
    ASSERT_TRUE(first->mTroopSelectionMenu->ActiveSelf());
    GameObject* entries = first->mListTroopUIContent.Get();
    // Entries sit in the menu at the index of their troop id, and a troop the player lacks has its
    // entry switched off.
    EXPECT_TRUE(entries->GetTransform().GetChild(ARCHER)->GetGameObject().ActiveSelf());
    EXPECT_FALSE(entries->GetTransform().GetChild(2)->GetGameObject().ActiveSelf()) << "troop 2 is not owned";
    ASSERT_TRUE(entries->GetTransform()
                    .GetChild(ARCHER)
                    ->GetGameObject()
                    .GetComponent<platform::ui::Button>()
                    ->Click());
    EXPECT_FALSE(first->mTroopSelectionMenu->ActiveSelf());
    EXPECT_EQ(first->mAttribute.CHAR_ID, ARCHER);
    EXPECT_EQ(first->mAttribute.CHAR_LEVEL, 2);
    EXPECT_EQ(first->mAttribute.mSpeedSpawn, 6.0f);
    // The default of -1 tells a missing key from a saved troop 0.
    EXPECT_EQ(platform::Preferences::GetInt("PortalSave_5", -1), ARCHER);
    EXPECT_EQ(first->mCurrentTroopImg->mSprite, "UI/TroopIcons/troop_1");

    first->OnPlayerTroopChange(7);  // not in the army: the choice stays
    EXPECT_EQ(first->mAttribute.CHAR_ID, ARCHER);

    // Built with the spearman like the first, so the archer can only come from the choice saved
    // under id 5. The portal with id 0 has no saved choice and keeps the spearman.
    CharSpawner* next = PlayerPortal({5, 0, -5}, 6.0f, 5);
    CharSpawner* other = PlayerPortal({-5, 0, -5}, 6.0f, 0);
    battle.StepFrames(1);
    EXPECT_EQ(next->mAttribute.CHAR_ID, ARCHER);
    EXPECT_EQ(other->mAttribute.CHAR_ID, SPEARMAN);
}

TEST_F(CharSpawnerTest, InBattleFourTheTroopMenuBringsTheTutorialHandToItsThirdEntry) {
    GameObject& manager = battle.world().CreateObject("BattlefieldMng");
    auto& battlefield = manager.AddComponent<FakeBattlefield>();
    battlefield.level = 4;
    GameObject* ui = battle.world().Find("MainUI");
    GameObject& hand = battle.world().CreateObject("TutHand", ui);
    hand.AddComponent<platform::ui::RectTransform>();
    // Hidden first, so that the check below proves the menu brought the hand up.
    hand.SetActive(false);
    CharSpawner* portal = PlayerPortal({0, 0, -5}, 6.0f);
    portal->AsignBattlefield(&battlefield);
    battle.StepFrames(1);
    portal->TroopSelectedStatusChange();
    EXPECT_TRUE(hand.ActiveSelf());
    EXPECT_TRUE(portal->mTroopSelectionMenu->ActiveSelf());
    portal->TroopSelectedStatusChange();
    EXPECT_FALSE(portal->mTroopSelectionMenu->ActiveSelf());
}

TEST_F(CharSpawnerTest, AUnitOfARangeAboveFourIsSpawnedAsARangedAttackerEvenBelowFive) {
    // No troop of the game's data stands between the two range thresholds (the melee troops' ranges are
    // capped below 4), so a lancer is made from the warrior with a range of 4.5.
    constexpr int WARRIOR = 5;
    constexpr int LANCER = 60;
    armyConfig::ArmyConfig& army = armyConfig::ArmyConfig::Instance();
    const std::vector<armyConfig::TroopConfig> saved = army.nArmyConfig;
    // The catalogue is one instance shared by the process. A destructor puts it back even when an
    // ASSERT returns early, so the lancer does not leak into later tests.
    struct Restore {
        armyConfig::ArmyConfig& army;
        const std::vector<armyConfig::TroopConfig>& saved;
        ~Restore() { army.nArmyConfig = saved; }
    } restore{army, saved};
    const armyConfig::TroopConfig* warrior = army.GetTroopConfigById(WARRIOR);
    ASSERT_NE(warrior, nullptr);
    // The copy is taken before push_back, which may move the list's elements and leave the warrior
    // pointer dangling.
    armyConfig::TroopConfig lancer = *warrior;
    lancer.mId = LANCER;
    lancer.mDictionaryAttribute[1].mAtkRange = 4.5f;
    army.nArmyConfig.push_back(lancer);
    const struct {
        int troopId;
        int atkType;
    } cases[] = {{WARRIOR, TROOP_ATK_SHORT}, {LANCER, TROOP_ATK_RANGE}};
    for (const auto& c : cases) {
        GameObject* object =
            InstantiateTemplateAt(ENEMY_SPAWNER_TEMPLATE, {static_cast<float>(c.troopId) - 10.0f, 0, 60});
        CharSpawner* portal = object ? object->GetComponent<CharSpawner>() : nullptr;
        ASSERT_NE(portal, nullptr);
        portal->SetupAttribute({c.troopId, 1, 100.0f});
        battle.StepFrames(1);
        CharactorBehavior* unit = portal->SpawnChar();
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->mTroopId, c.troopId);
        EXPECT_EQ(unit->mAtkType, c.atkType) << c.troopId;
    }
}

TEST_F(CharSpawnerTest, WithoutAPlayerControllerUnitsJoinNoCommanderWithOneTheyGetTheBattlesBoosts) {
    CharSpawner* bare = PlayerPortal({-5, 0, -5}, 100.0f);
    battle.StepFrames(1);
    ASSERT_NE(bare->SpawnChar(), nullptr);
    // The unit exists on the field and still is not counted, which is why the later total of 1 is
    // the second portal's unit alone.
    EXPECT_EQ(battle.Commander(CELL)->GetTotalTroop(), 0);

    FakeGamePlay& gamePlay = AddGamePlay();
    auto& booster = battle.world().CreateObject("Booster").AddComponent<BoosterItemCtrl>();
    booster.mBoostType = BOOST_ATK;
    booster.mBoostValue = 0.5f;
    gamePlay.booster = &booster;
    gamePlay.atkSpd = true;
    CharSpawner* portal = PlayerPortal({5, 0, -5}, 100.0f);
    battle.StepFrames(1);
    CharactorBehavior* unit = portal->SpawnChar();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(battle.Commander(CELL)->GetTotalTroop(), 1);
    EXPECT_EQ(unit->GetCommander(), battle.Commander(CELL));
    EXPECT_EQ(unit->mBooster.Get(), &booster);
    // The bonus is cut to a whole number before it is added: an attack of 15 would gain 7, not
    // 7.5, and become 22.
    EXPECT_EQ(unit->mDame, unit->mDefaltAttribute.mAtk +
                               static_cast<int>(0.5f * static_cast<float>(unit->mDefaltAttribute.mAtk)));
    EXPECT_TRUE(unit->mIsActiveATKSPD);
    EXPECT_TRUE(unit->mIsNeedUpdateUI);
    EXPECT_EQ(unit->mLevel, 3);
    EXPECT_EQ(unit->mAtkType, TROOP_ATK_SHORT);
    const Vector3 offset = unit->GetTransform().Position() - portal->GetTransform().Position();
    // A spawned unit may stand between 1.5 to one side and 1.4 to the other; the 1e-4 takes up
    // float rounding.
    EXPECT_GE(offset.x, -1.5f - 1e-4f);
    EXPECT_LE(offset.x, 1.4f + 1e-4f);
}

}  // namespace
