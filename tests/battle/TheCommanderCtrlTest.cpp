// The commanders: formation slots and rows, melee in front, newcomers and gap closing, the attack order,
// counters, death callbacks and what the enemy strategy and the battle controller hear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleLinks.h"
#include "battle/HeroCtrl.h"
#include "features/DailyMission.h"
#include "platform/anim/Animator.h"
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

/// The enemy strategy as the commander sees it: it counts what it hears.
class CountingStrategy : public platform::Component, public CommanderStrategy {
  public:
    // A death in formation is reported through both calls, so formationDeaths counts a part of
    // troopDeaths and not a separate group.
    int troopDeaths = 0;
    int formationDeaths = 0;
    int portalDeaths = 0;
    void OnTroopDie() override { ++troopDeaths; }
    void OnTroopInformDie() override { ++formationDeaths; }
    void OnSpawnerDie() override { ++portalDeaths; }
};

// Takes the battle controller's place as listener for the player's side. One attack order must
// give one call, however many units it releases.
class ListeningController : public platform::Component, public PlayerFormListener {
  public:
    int released = 0;
    void PlayerDeactiveForm() override { ++released; }
};

/// World position of slot `slot` of formation 0 of the side's formations.
Vector3 SlotPosition(BattleField& battle, int side, int slot) {
    // The slot number is the child index under the formation object. Reading it from the live
    // scene keeps the expected positions in step with the layout; the number must stay below the
    // count of slots, as further rows have no children of their own.
    GameObject* form = battle.Commander(side)->FormationObject(0);
    return form->GetTransform().GetChild(slot)->Position();
}

std::vector<CharactorBehavior*> SpawnRow(BattleField& battle, int troopId, int count, float z) {
    std::vector<CharactorBehavior*> units;
    for (int i = 0; i < count; ++i) {
        units.push_back(battle.Spawn(
            troopId, 1, {static_cast<float>(i % 8) * 1.2f - 4.0f, 0, z - static_cast<float>(i / 8)}));
    }
    return units;
}

class SlotGeometry : public BattleTest, public testing::WithParamInterface<int> {};

TEST_P(SlotGeometry, TwelveUnitsOnFiveSlotsFillTwoRowsAndTwoSlotsOfAThirdBehindThem) {
    const int side = GetParam();
    ASSERT_TRUE(battle.BuildSmallField(5));
    const std::vector<CharactorBehavior*> units =
        SpawnRow(battle, side == CELL ? SPEARMAN : GRUNT, 12, side == CELL ? 0.0f : 55.0f);
    battle.StepFrames(1);
    battle.Commander(side)->ActiveFrom(0);
    const float back = side == CELL ? -1.0f : 1.0f;  // away from the enemy
    for (int i = 0; i < 12; ++i) {
        // Slot i % 5 gives the column and i / 5 the row, with rows 1 apart. Unit 11 belongs to
        // slot 1 of the third row, 2 behind the front, so twelve units fill 5, 5 and 2 places.
        const Vector3 expected =
            SlotPosition(battle, side, i % 5) + Vector3{0, 0, back * static_cast<float>(i / 5)};
        EXPECT_EQ(units[static_cast<std::size_t>(i)]->mIndexInForm, i);
        EXPECT_EQ(units[static_cast<std::size_t>(i)]->GetPosInForm(), expected) << "unit " << i;
        EXPECT_TRUE(units[static_cast<std::size_t>(i)]->mIsFormMode);
    }
    // Places are given out by the order itself, which is why the loop above needs no further
    // frame. The walk takes time, and 0.15 is left for units that stop slightly off their slot.
    battle.StepSeconds(8.0f);
    for (CharactorBehavior* unit : units) {
        EXPECT_LT(Vector3::Distance(unit->GetTransform().Position(), unit->GetPosInForm()), 0.15f);
        EXPECT_FALSE(unit->mIsArrivingFormPos);
    }
}

INSTANTIATE_TEST_SUITE_P(BothSides, SlotGeometry, testing::Values(CELL, VIRUS), [](const auto& testCase) {
    return std::string(testCase.param == CELL ? "Player" : "Enemy");
});

TEST_F(BattleTest, MeleeUnitsTakeTheFrontSlotsAndRangedUnitsStandBehind) {
    ASSERT_TRUE(battle.BuildSmallField(5));
    std::vector<CharactorBehavior*> melee;
    std::vector<CharactorBehavior*> ranged;
    // Archers and spearmen are spawned in turn with an archer first, so slots given by creation
    // order alone would put an archer in front. Instead the three spearmen get 0 to 2 and the four
    // archers 3 to 6, both groups in their own order of creation.
    for (int i = 0; i < 7; ++i) {
        const bool isRanged = i % 2 == 0;
        CharactorBehavior* unit =
            battle.Spawn(isRanged ? ARCHER : SPEARMAN, 1, {static_cast<float>(i) - 3.0f, 0, 0});
        (isRanged ? ranged : melee).push_back(unit);
    }
    battle.Commander(CELL)->ActiveFrom(0);
    for (std::size_t i = 0; i < melee.size(); ++i) EXPECT_EQ(melee[i]->mIndexInForm, static_cast<int>(i));
    for (std::size_t i = 0; i < ranged.size(); ++i)
        EXPECT_EQ(ranged[i]->mIndexInForm, static_cast<int>(3 + i));
    // The troop list follows the slots, so that a list position is the slot its unit stands in.
    const auto& list = battle.Commander(CELL)->mListTroop;
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i]->GetComponent<CharactorBehavior>()->mIndexInForm, static_cast<int>(i));
    }
}

TEST_F(BattleTest, ANewcomerTakesTheFirstFreePlaceAndWalksStraightToItsSlot) {
    ASSERT_TRUE(battle.BuildSmallField(5));
    const std::vector<CharactorBehavior*> units = SpawnRow(battle, SPEARMAN, 7, 0.0f);
    TheCommanderCtrl* commander = battle.Commander(CELL);
    commander->ActiveFrom(0);
    // Slot 4 has nobody behind it (there is no ninth unit): its place stays until the body is removed.
    units[4]->OnTakeDame(1000000, {}, false);
    // A body stays for 1.6 seconds, so after 1.7 it is gone. The entry in the list turns empty but
    // is not taken out, which keeps the list position equal to the slot for the units behind it.
    battle.StepSeconds(1.7f);
    EXPECT_FALSE(commander->mListTroop[4]);

    // Places 4 and 7 are both open, one a gap and the other the end of the list, and the gap comes
    // first. Slot and target position are set during the spawn, so the newcomer is still on its
    // way when checked.
    CharactorBehavior* newcomer = battle.Spawn(SPEARMAN, 1, {0, 0, -5});
    EXPECT_EQ(newcomer->mIndexInForm, 4);
    EXPECT_EQ(commander->mListTroop[4].Get(), &newcomer->GetGameObject());
    EXPECT_EQ(newcomer->GetPosInForm(), SlotPosition(battle, CELL, 4));
    EXPECT_TRUE(newcomer->mIsArrivingFormPos);
}

// Units in one column are five places apart, so with thirteen units on five slots place 2 has 7
// and 12 behind it.
TEST_F(BattleTest, WhenTheUnitInSlotTwoDiesTheOneBehindItStepsIntoItsPlace) {
    ASSERT_TRUE(battle.BuildSmallField(5));
    const std::vector<CharactorBehavior*> units = SpawnRow(battle, SPEARMAN, 13, 0.0f);
    TheCommanderCtrl* commander = battle.Commander(CELL);
    commander->ActiveFrom(0);
    battle.StepSeconds(6.0f);
    const Vector3 slot2 = units[2]->GetPosInForm();

    units[2]->OnTakeDame(1000000, {}, false);
    // The replacement is made inside the death call, with no frame between. Place 7 is left empty
    // and unit 12 does not move up into it, which sets up the second death below.
    EXPECT_EQ(commander->mListTroop[2].Get(), &units[7]->GetGameObject());
    EXPECT_FALSE(commander->mListTroop[7]);
    EXPECT_EQ(units[7]->mIndexInForm, 2);
    EXPECT_EQ(units[7]->GetPosInForm(), slot2);
    battle.StepSeconds(3.0f);
    EXPECT_LT(Vector3::Distance(units[7]->GetTransform().Position(), slot2), 0.15f);

    // The next death in that column pulls the unit two rows behind, over the emptied place.
    units[7]->OnTakeDame(1000000, {}, false);
    // Five places behind 2 is the empty place 7, so the search goes on by another five and finds
    // unit 12.
    EXPECT_EQ(commander->mListTroop[2].Get(), &units[12]->GetGameObject());
    EXPECT_EQ(units[12]->GetPosInForm(), slot2);
    EXPECT_FALSE(commander->mListTroop[12]);
}

TEST_F(BattleTest, CountersFollowRegistrationsDeathsAndRecounts) {
    ASSERT_TRUE(battle.BuildSmallField());
    TheCommanderCtrl* player = battle.Commander(CELL);
    TheCommanderCtrl* enemy = battle.Commander(VIRUS);
    auto& playerText = battle.world().CreateObject("PlayerCount").AddComponent<platform::ui::Text>();
    auto& enemyText = battle.world().CreateObject("EnemyCount").AddComponent<platform::ui::Text>();
    // The texts are attached before the first spawn, so the registrations themselves have to write
    // the counts.
    player->mPlayerTroopTxt = &playerText;
    enemy->mEnemyTroopTxt = &enemyText;

    CharactorBehavior* a = battle.Spawn(SPEARMAN, 1, {-2, 0, 0});
    battle.Spawn(SPEARMAN, 1, {2, 0, 0});
    CharactorBehavior* grunt = battle.Spawn(GRUNT, 1, {0, 0, 50});
    EXPECT_EQ(playerText.mText, "2/100");
    EXPECT_EQ(enemyText.mText, "1/100");
    EXPECT_EQ(player->GetTotalTroop(), 2);
    EXPECT_EQ(enemy->GetTotalEnemy(), 1);

    a->OnTakeDame(1000000, {}, false);
    grunt->OnTakeDame(1000000, {}, false);
    EXPECT_EQ(playerText.mText, "1/100");
    EXPECT_EQ(enemyText.mText, "0/100");
    // Deaths are counted beside the total and not taken off it: two registered less one dead
    // leaves one alive, and that is the number the text shows.
    EXPECT_EQ(player->GetDeadTroop(), 1);
    EXPECT_EQ(player->GetTotalAliveTroop(), 1);

    // A recount counts every object with the side's tag: a portal too, and the dying unit until it is
    // removed.
    battle.world().CreateObject("Portal").SetTag(CELL_TAG);
    // No frame has run since the death, so the fallen spearman is still in the scene. Together
    // with the living one and the portal it makes 3, although one unit is alive.
    player->UpdateCurrentNumOfTroop();
    EXPECT_EQ(playerText.mText, "3/100");
    // Two separate resets follow: this one is checked by the text on screen, and RestartBattle by
    // the counters behind it.
    player->ResetTotalTroopUI();
    EXPECT_EQ(playerText.mText, "0/100");
    player->RestartBattle();
    EXPECT_EQ(player->GetTotalTroop(), 0);
    EXPECT_EQ(player->GetDeadTroop(), 0);
    EXPECT_EQ(player->mTotalPlayerTroop, 0);
}

TEST_F(BattleTest, DeathsReachTheCallbacksTheDailyMissionsAndTheEnemyStrategy) {
    ASSERT_TRUE(battle.BuildSmallField(5));
    auto& missions = GameFeatures::DailyMissionSystem::Instance();
    // The mission system is one shared instance, so its configuration is saved here and put back
    // on the last line. EXPECT checks let the test run on to that line; an ASSERT added in between
    // could leave early and hand the altered missions to later tests.
    const auto savedMissions = missions.mMissionConfig;
    GameFeatures::DailyMissionConfig config;
    GameFeatures::DailyMission kill;
    kill.mType = GameFeatures::MISSION_KILL_ENEMY;
    // A requirement of 10 is well above the two kills made here, so the progress can be read
    // before the mission is fulfilled.
    kill.mRequirement = 10;
    config.mListMission.push_back(kill);
    missions.mMissionConfig = config;

    TheCommanderCtrl* enemy = battle.Commander(VIRUS);
    auto& strategy = enemy->GetGameObject().AddComponent<CountingStrategy>();
    std::vector<int> calls;
    // The second callback must join the first and not replace it. Both run at a death in the order
    // they were registered, so two deaths give 1, 2, 1, 2.
    enemy->RegisterTroopDieCallback([&calls] { calls.push_back(1); });
    enemy->RegisterTroopDieCallback([&calls] { calls.push_back(2); });
    const std::vector<CharactorBehavior*> grunts = SpawnRow(battle, GRUNT, 3, 55.0f);
    // This grunt falls before the formation is ordered and the next one after it, which is why the
    // strategy hears of two deaths but of one in formation.
    grunts[0]->OnTakeDame(1000000, {}, false);
    enemy->ActiveFrom(0);
    grunts[1]->OnTakeDame(1000000, {}, false);  // in formation
    enemy->OnSpawnerDie();
    battle.Commander(CELL)->OnSpawnerDie();  // the player's side has no strategy to tell

    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(strategy.troopDeaths, 2);
    EXPECT_EQ(strategy.formationDeaths, 1);
    EXPECT_EQ(strategy.portalDeaths, 1);
    EXPECT_EQ(missions.mMissionConfig->mListMission[0].mCurrentProcess, 2);
    missions.mMissionConfig = savedMissions;
}

TEST_F(BattleTest, TheAttackOrderReleasesEveryUnitOfTheSideAndTellsTheBattleController) {
    ASSERT_TRUE(battle.BuildSmallField(5));
    auto& controller = battle.world().CreateObject("GamePlay").AddComponent<ListeningController>();
    const std::vector<CharactorBehavior*> units = SpawnRow(battle, SPEARMAN, 6, 0.0f);
    TheCommanderCtrl* commander = battle.Commander(CELL);
    // Formation 1 is used, not 0, so the id read from the units must come from this order and
    // cannot be a zero left from the start.
    commander->ActiveFrom(1);
    battle.StepSeconds(4.0f);
    for (CharactorBehavior* unit : units) EXPECT_EQ(unit->GetCurrentFomrID(), 1);

    // The release takes effect within the call, as no frame is stepped before the checks. An id of
    // -1 marks a unit that belongs to no formation.
    commander->CommandAtk();
    EXPECT_FALSE(commander->mIsActiveForm);
    EXPECT_EQ(controller.released, 1);
    for (CharactorBehavior* unit : units) {
        EXPECT_FALSE(unit->mIsFormMode);
        EXPECT_EQ(unit->GetCurrentFomrID(), -1);
        EXPECT_TRUE(unit->mIsActiveAutoAtk);
    }

    // The factor is applied to the unit's own attack speed and handed to its animator. The
    // expected value is worked out from mAtkSpd, so the test holds whatever speed the catalogue
    // gives the troop.
    commander->UpdateAtkSpdForAllTroop(2.0f);
    for (CharactorBehavior* unit : units) {
        EXPECT_FLOAT_EQ(unit->GetGameObject().GetComponent<platform::Animator>()->GetFloat("AtkSpd"),
                        unit->mAtkSpd * 2.0f);
    }
}

TEST_F(BattleTest, TheHeroRaisesItsWeaponOrShieldOnOrder) {
    // The hero is part of this scene, found under the commander by its path, so the small field
    // built by the other tests is not used here.
    ASSERT_TRUE(battle.LoadScene("TestBattlefield"));
    auto* hero = battle.world().Find("TheCommander/Hero")->GetComponent<HeroCtrl>();
    ASSERT_NE(hero, nullptr);
    hero->ATK();
    battle.StepFrames(1);
    EXPECT_TRUE(hero->mAnimator->IsName("Atk"));
    // Leaves the attack pose time to play before the shield is ordered; the new state must then
    // show after one frame.
    battle.StepSeconds(1.1f);
    hero->DEF();
    battle.StepFrames(1);
    EXPECT_TRUE(hero->mAnimator->IsName("Def"));
}

}  // namespace
