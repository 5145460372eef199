// Whole battles and the assets they stand on: every troop's template, the test battlefield, and a ten-a-side
// melee that ends the same way on every run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/CharAtkAnimCtrl.h"
#include "catalogue/ArmyConfig.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/fx/AudioSource.h"
#include "platform/fx/Figure.h"
#include "platform/io/Resources.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/ui/Text.h"
#include "support/BattleFixture.h"

namespace {

using platform::GameObject;
using platform::Vector3;
using testsupport::BattleField;
using testsupport::BattleTest;

// Each bound belongs to the band above it: 99 is player, 100 is orc, 203 is dead, 300 and up is
// jungle. The template test splits the sides only at 100, so three palettes fight for VIRUS.
const char* PaletteOf(int troopId) {
    if (troopId < 100) return "player";
    if (troopId < 200) return "orc";
    if (troopId < 300) return "dead";
    return "jungle";
}

// Gives the mDefine expected on a troop's CharAtkAnimCtrl. The -1 of the remaining ids stands for
// a template without that component, because the caller turns a missing one into -1 before
// comparing.
int SpecialOf(int troopId) {
    switch (troopId) {
        case 1:
        case 101:
        case 201:
        case 300:
            return CHAR_HUMAN_ARCHER;
        case 4:
        case 104:
            return CHAR_HUMAN_MAGE;
        case 6:
            return CHAR_HUMAN_OWLBATTLE;
        case 50:
            return CHAR_HUMAN_TANK;
        case 51:
            return CHAR_HUMAN_DRAGON;
        case 105:
            return CHAR_ORC_TANK;
        case 203:
            return CHAR_ORC_DARKE_FLY;
        default:
            return -1;
    }
}

bool StateHasHook(const platform::AnimatorController& controller, const char* state, const char* hook) {
    const int index = controller.FindState(state);
    // A state the controller lacks counts as having no hook. Without this return the negative
    // index would be cast to a huge std::size_t and read far outside the state list.
    if (index < 0) return false;
    for (const auto& entry : controller.States()[static_cast<std::size_t>(index)].hooks) {
        if (entry.type == hook) return true;
    }
    return false;
}

TEST_F(BattleTest, EveryTroopOfTheCatalogueHasAFightingTemplate) {
    ASSERT_TRUE(battle.BuildSmallField());
    const auto& troops = armyConfig::ArmyConfig::Instance().nArmyConfig;
    ASSERT_EQ(troops.size(), 24u);
    for (const armyConfig::TroopConfig& troop : troops) {
        SCOPED_TRACE(troop.GetUnitTemplatePath());
        const int side = troop.GetId() < 100 ? CELL : VIRUS;
        GameObject* object = platform::Resources::Instantiate(troop.GetUnitTemplatePath(), {0, 0, 0}, {});
        ASSERT_NE(object, nullptr);
        auto* unit = object->GetComponent<CharactorBehavior>();
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->mType, side);
        EXPECT_EQ(object->Tag(), TagOfSide(side));
        EXPECT_EQ(object->Layer(), platform::LayerMask::NameToLayer(side == CELL ? "Player" : "Enemy"));
        EXPECT_FALSE(unit->mAtkSound.empty());
        EXPECT_FALSE(unit->mDieSound.empty());
        EXPECT_NE(object->GetComponent<platform::NavMeshAgent>(), nullptr);
        EXPECT_NE(object->GetComponent<platform::Collider>(), nullptr);
        EXPECT_NE(object->GetComponent<platform::AudioSource>(), nullptr);
        auto* figure = object->GetComponent<platform::Figure>();
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->mPalette, PaletteOf(troop.GetId()));

        auto* animator = object->GetComponent<platform::Animator>();
        ASSERT_TRUE(animator && animator->HasController());
        const platform::AnimatorController& controller = *animator->Controller();
        for (const char* state : {"Idle", "Run", "Atk1", "TakeDame", "Die", "Victory", "Def"}) {
            EXPECT_GE(controller.FindState(state), 0) << state;
        }
        EXPECT_TRUE(StateHasHook(controller, "Atk1", "CharactorAtkAnimCtrl"));
        EXPECT_TRUE(StateHasHook(controller, "TakeDame", "CharactorTakeDameAnimCtrl"));
        EXPECT_GE(controller.FindParameter("AtkSpd"), 0);
        EXPECT_GE(controller.FindParameter("MoveSpd"), 0);

        auto* special = object->GetComponent<CharAtkAnimCtrl>();
        // Compares presence and kind at once: troop 4 must carry the mage value, while troop 0
        // passes when it has no component, as both sides are then -1.
        EXPECT_EQ(special ? special->mDefine : -1, SpecialOf(troop.GetId()));
        battle.world().Destroy(*object);
    }
}

TEST_F(BattleTest, TheTestBattlefieldHasItsFieldFormationsCommandersAndUi) {
    ASSERT_TRUE(battle.LoadScene("TestBattlefield"));
    platform::World& world = battle.world();
    ASSERT_NE(world.Find("Battlefield"), nullptr);
    EXPECT_TRUE(world.Find("Battlefield")->GetComponent<platform::NavMeshSurface>()->GetNavMesh());
    for (const char* forms : {"PlayerForms", "EnemyForms"}) {
        GameObject* root = world.Find(forms);
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->GetTransform().ChildCount(), 4);
        for (int f = 0; f < 4; ++f) EXPECT_EQ(root->GetTransform().GetChild(f)->ChildCount(), 8) << forms;
    }
    EXPECT_EQ(battle.Commander(CELL)->mType, CELL);
    EXPECT_EQ(battle.Commander(VIRUS)->mType, VIRUS);
    for (const char* node :
         {"MainUI/CharHPBar", "MainUI/CharLvls", "MainUI/BuffSpdUI", "MainUI/BuffIgnoreDameUI"}) {
        EXPECT_NE(world.Find(node), nullptr) << node;
    }
    EXPECT_NE(world.Find("Main Camera"), nullptr);
    EXPECT_NE(world.Find("BattleAudioPlayer"), nullptr);

    // Both sides form up and fight on it.
    for (int i = 0; i < 6; ++i) {
        // Each side gets six units with alternating troop ids, in a row one apart from x = -3 to x
        // = 2. The two rows start 117 apart in z.
        battle.Spawn(i % 2 == 0 ? 0 : 1, 1, {static_cast<float>(i) - 3.0f, 0, -12},
                     testsupport::SpawnOptions::WithUI());
        battle.Spawn(i % 2 == 0 ? 100 : 101, 1, {static_cast<float>(i) - 3.0f, 0, 105},
                     testsupport::SpawnOptions::WithUI());
    }
    battle.Commander(CELL)->ActiveFrom(1);
    battle.Commander(VIRUS)->ActiveFrom(0);
    // The units need this time to walk to their places. The check that follows must come before
    // CommandAtk, while the order to form up still stands.
    battle.StepSeconds(12.0f);
    for (CharactorBehavior* unit : battle.Units(CELL)) EXPECT_FALSE(unit->mIsArrivingFormPos);
    battle.Commander(CELL)->CommandAtk();
    battle.Commander(VIRUS)->CommandAtk();
    EXPECT_NE(battle.FightUntilOneSideIsGone(90.0f), -1);
    // The number of survivors is not fixed here, so the text is compared with the commander's own
    // total: a total of 4 must read 4/100.
    const std::string counter = battle.Commander(CELL)->mPlayerTroopTxt->mText;
    EXPECT_EQ(counter, std::to_string(battle.Commander(CELL)->mTotalPlayerTroop) + "/100");
}

// Both units are the same troop, so only the side given at the spawn can make them enemies. It
// must decide the tag, the commander's count and the target search.
TEST_F(BattleTest, ATroopSentToFightForTheOtherSideHuntsItsFormerFriends) {
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* loyal = battle.Spawn(0, 1, {0, 0, 0});
    CharactorBehavior* turned = battle.Spawn(0, 1, {0, 0, 20}, testsupport::SpawnOptions::OnSide(VIRUS));
    EXPECT_EQ(turned->GetGameObject().Tag(), VIRUS_TAG);
    EXPECT_EQ(battle.Commander(VIRUS)->GetTotalEnemy(), 1);
    battle.StepFrames(2);
    EXPECT_EQ(loyal->mTarget.Get(), &turned->GetGameObject());
    EXPECT_EQ(turned->mTarget.Get(), &loyal->GetGameObject());
    EXPECT_NE(battle.FightUntilOneSideIsGone(60.0f), -1);
}

/// What a fight came to: who won, when, and where and how the survivors stand.
struct FightResult {
    int winner = -1;
    long long frames = 0;
    // The two survivor lists run in parallel: entry n of each belongs to the same unit.
    std::vector<int> survivorHp;
    std::vector<Vector3> survivorPositions;
    // Compares each member, and the lists element by element in order. Nothing is rounded here, so
    // a drift in position or a changed order of units makes two runs differ.
    bool operator==(const FightResult&) const = default;
};

// Each call builds its own BattleField from the seed, so a second run does not inherit the first
// one's units. EXPECT is used inside because gtest's ASSERT macros need a function returning void.
FightResult TenASideMelee(unsigned long long seed) {
    BattleField battle(seed);
    EXPECT_TRUE(battle.BuildSmallField(5));
    for (int i = 0; i < 10; ++i) {
        // Five columns 1.5 apart are centred on x = 0, and integer division makes two rows: i = 7
        // gives x = 2 * 1.5 - 3 = 0 and back = 1. The second row stands behind the first, at z =
        // -1 and z = 46.
        const float x = static_cast<float>(i % 5) * 1.5f - 3.0f;
        const float back = static_cast<float>(i / 5);
        battle.Spawn(0, 1, {x, 0, 0 - back});
        battle.Spawn(100, 2, {x, 0, 45 + back});
    }
    FightResult result;
    result.winner = battle.FightUntilOneSideIsGone(120.0f);
    result.frames = battle.world().GetTime().FrameCount();
    for (int side : {CELL, VIRUS}) {
        for (CharactorBehavior* unit : battle.Units(side)) {
            // Units can still list a unit that is dying, which is no survivor.
            if (!unit->IsAlive()) continue;
            result.survivorHp.push_back(unit->mHP);
            result.survivorPositions.push_back(unit->GetTransform().Position());
        }
    }
    return result;
}

TEST(BattleScenario, TenSpearmenAgainstTenGruntsFightUntilOneSideIsWipedOutTheSameWayEveryRun) {
    const FightResult first = TenASideMelee(7);
    // Without this check two runs that both timed out could compare equal and pass.
    ASSERT_NE(first.winner, -1) << "the fight ends";
    EXPECT_FALSE(first.survivorHp.empty());
    const FightResult second = TenASideMelee(7);
    EXPECT_EQ(first, second);
}

}  // namespace
