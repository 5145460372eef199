// Attack delivery: the weapon in contact and area mode, the special attacks of particular troops, the state
// hooks that drive strikes, the generic animator helpers and the billboard.
#include <gtest/gtest.h>

#include <vector>

#include "battle/AtkComponent.h"
#include "battle/BattleLinks.h"
#include "battle/BoolOperator.h"
#include "battle/CharAtkAnimCtrl.h"
#include "battle/ResetTimer.h"
#include "battle/billboardCanvas.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "support/BattleFixture.h"

namespace {

using platform::GameObject;
using platform::Vector3;
using testsupport::BattleField;
using testsupport::BattleTest;

using testsupport::GRUNT;
using testsupport::SPEARMAN;

using testsupport::AnimatorOf;

// Spawns a unit to serve as a target and freezes it before its health is raised. Tests that give
// no baseline of their own compare its health with 100000 directly, so an untouched unit reads
// exactly that and a struck one reads 100000 minus the attacker's mDame less its own mDef.
CharactorBehavior* FrozenUnit(BattleField& battle, int troopId, Vector3 at) {
    CharactorBehavior* unit = battle.Spawn(troopId, 1, at);
    BattleField::Freeze(*unit);
    unit->mHP = 100000;
    return unit;
}

/// A loose weapon of the player's side, as a unit would carry it.
AtkComponent& MakeWeapon(BattleField& battle, Vector3 at, bool areaMode) {
    // The weapon has no carrier, so each test moves it and switches it on and off by hand. The
    // trail is made as a child of the weapon object and handed over through mTrailFVX.
    GameObject& object = battle.world().CreateObject("Weapon");
    object.SetLayer(platform::LayerMask::NameToLayer("PlayerWeapon"));
    object.GetTransform().SetPosition(at);
    GameObject& trail = battle.world().CreateObject("Trail", &object);
    auto& weapon = object.AddComponent<AtkComponent>();
    weapon.mType = CELL;
    weapon.mDame = 30;
    weapon.mTrailFVX = &trail;
    // One flag picks the mode: false strikes through the trigger collider below, true strikes by a
    // search of the given radius. Both are set up either way, so a test changes only this
    // argument.
    weapon.mIsDameOnce = areaMode;
    weapon.radius = 2.0f;
    // The search mask holds the Enemy layer alone. A unit of the weapon's own side can therefore
    // stand inside the radius and stay unhurt.
    weapon.mEnemyLayer = platform::LayerMask::GetMask({"Enemy"});
    auto& collider = object.AddComponent<platform::SphereCollider>();
    collider.mRadius = 0.5f;
    collider.mIsTrigger = true;
    return weapon;
}

TEST_F(BattleTest, ALiveWeaponHitsEachEnemyItTouchesOncePerEntryAndNeverItsOwnSide) {
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* grunt = FrozenUnit(battle, GRUNT, {0, 0, 20});
    CharactorBehavior* friendUnit = FrozenUnit(battle, SPEARMAN, {0.6f, 0, 20});
    AtkComponent& weapon = MakeWeapon(battle, {10, 1, 10}, false);
    // This frame runs before the trail is checked and the health baselines are read, while the
    // weapon is still parked at x 10, z 10, far from both units.
    battle.StepFrames(1);
    EXPECT_FALSE(weapon.mTrailFVX->ActiveSelf()) << "the trail shows only while the weapon is live";
    const int gruntHp = grunt->mHP;
    const int friendHp = friendUnit->mHP;

    weapon.ActiveAtk(true);
    EXPECT_TRUE(weapon.mTrailFVX->ActiveSelf());
    // At x 0.3 the weapon is 0.3 from the grunt at 0 and 0.3 from the friend at 0.6, both less
    // than its collider radius of 0.5. Distance cannot explain why only the grunt loses health.
    weapon.GetTransform().SetPosition({0.3f, 1, 20});
    battle.StepFrames(10);  // staying inside hits no more
    EXPECT_EQ(grunt->mHP, gruntHp - (30 - grunt->mDef));
    EXPECT_EQ(friendUnit->mHP, friendHp);

    // The weapon has to leave and be stepped outside before it comes back, otherwise the contact
    // would never end and no second entry would count. The total is then two hits of 30 less the
    // grunt's mDef.
    weapon.GetTransform().SetPosition({10, 1, 10});
    battle.StepFrames(2);
    weapon.GetTransform().SetPosition({0.3f, 1, 20});
    battle.StepFrames(2);
    EXPECT_EQ(grunt->mHP, gruntHp - 2 * (30 - grunt->mDef)) << "a new entry is a new hit";

    // The weapon is switched off while it still touches the grunt, then taken out and brought
    // back, so the last check covers a fresh entry and not just a continued contact.
    weapon.ActiveAtk(false);
    weapon.GetTransform().SetPosition({10, 1, 10});
    battle.StepFrames(2);
    weapon.GetTransform().SetPosition({0.3f, 1, 20});
    battle.StepFrames(2);
    EXPECT_EQ(grunt->mHP, gruntHp - 2 * (30 - grunt->mDef)) << "a weapon that is not live hits nothing";
}

// The weapon's radius is 2 around x 0. The grunt at 1.5 is inside it, the grunt at 4 is outside,
// and the spearman at -1 is inside but on the wrong layer, so each unit tests a different reason
// for being hit or spared.
TEST_F(BattleTest, AnAreaWeaponStrikesItsDelayAfterTheStartEvenWhenTheStrikeIsCutShort) {
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* near = FrozenUnit(battle, GRUNT, {1.5f, 0, 20});
    CharactorBehavior* far = FrozenUnit(battle, GRUNT, {4.0f, 0, 20});
    CharactorBehavior* own = FrozenUnit(battle, SPEARMAN, {-1.0f, 0, 20});
    AtkComponent& weapon = MakeWeapon(battle, {0, 0.5f, 20}, true);
    battle.StepFrames(1);
    const int nearHp = near->mHP;

    weapon.ActiveAtk(true);
    EXPECT_FALSE(weapon.mStartAtk) << "an area weapon is never live for contact";
    // Switching off in the same frame must not cancel the strike already under way. The two steps
    // that follow bracket its delay: nothing has landed at 0.55 s, and the hit is there by 0.65 s.
    weapon.ActiveAtk(false);
    battle.StepSeconds(0.55f);
    EXPECT_EQ(near->mHP, nearHp);
    battle.StepSeconds(0.1f);
    EXPECT_EQ(near->mHP, nearHp - (30 - near->mDef));
    EXPECT_EQ(far->mHP, 100000);
    EXPECT_EQ(own->mHP, 100000) << "the area searches the enemy's layers only";
}

TEST_F(BattleTest, AnArrowFliesFlatToTheTargetAndIsGoneWhenItArrives) {
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* archer = battle.Spawn(1, 1, {0, 0, 0});
    FrozenUnit(battle, GRUNT, {0, 0, 8});
    ASSERT_TRUE(battle.world().StepUntil([&] { return battle.world().Find("Arrow") != nullptr; }, 3.0f));
    GameObject* arrow = battle.world().Find("Arrow");
    EXPECT_NEAR(arrow->GetTransform().EulerAngles().x, 90.0f, 0.05f) << "pitched flat along its flight";
    // The arrow starts 1.4 above the archer's position. The tight tolerance means it must not have
    // dropped or climbed by the time it is first seen.
    const float launchY = archer->GetTransform().Position().y + 1.4f;
    EXPECT_NEAR(arrow->GetTransform().Position().y, launchY, 1e-4f);
    // The Ref turns false once the arrow is destroyed, so it can be tested after the flight, when
    // the raw pointer may no longer be used. The flight takes 8 / 10 * 0.2 = 0.16 s, which the 0.2
    // s step outlasts.
    platform::Ref<GameObject> flying(arrow);
    battle.StepSeconds(0.2f);  // 8 units at 0.2 s per 10
    EXPECT_FALSE(flying);
}

TEST_F(BattleTest, AnOrcTankShellFliesEvenAtATargetThatLeftAndItsSplashHitsWhatIsThere) {
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* tank = battle.Spawn(105, 1, {0, 0, 30});
    CharactorBehavior* target = FrozenUnit(battle, SPEARMAN, {0, 0, 25});
    CharactorBehavior* bystander = FrozenUnit(battle, SPEARMAN, {1.5f, 0, 19});
    // Waiting for Atk1 makes sure the strike has begun while the target is still 5 away. Moving
    // the target any earlier would test an ordinary chase instead of a strike whose target has
    // left.
    ASSERT_TRUE(battle.world().StepUntil([&] { return AnimatorOf(*tank).IsName("Atk1"); }, 5.0f));
    const int hp = target->mHP;

    // The target runs well out of range: the tank gives chase, and the shell flies where the target is.
    BattleField::Place(*target, {0, 0, 19});
    // The target now stands 11 from the tank's starting point and 1.5 from the bystander. Its
    // health is checked as soon as the shell appears, before any splash could hide a direct hit.
    ASSERT_TRUE(battle.world().StepUntil([&] { return battle.world().Find("OrcShell") != nullptr; }, 1.0f));
    EXPECT_EQ(target->mHP, hp) << "no direct hit out of range";
    battle.StepSeconds(1.1f);
    EXPECT_EQ(battle.world().Find("OrcShell"), nullptr);
    // Target and bystander are both spearmen, so one figure, worked out from the target's mDef,
    // serves for both. Equal losses also show that the splash does not weaken over those 1.5
    // units.
    const int splash = tank->mDame - target->mDef;
    EXPECT_EQ(target->mHP, hp - splash);
    EXPECT_EQ(bystander->mHP, 100000 - splash);
    GameObject* explosion = battle.world().Find("ShellExplosion");
    ASSERT_NE(explosion, nullptr);
    EXPECT_TRUE(explosion->GetComponentInChildren<platform::ParticleEffect>()->IsAlive());
}

TEST_F(BattleTest, AFighterKilledMidStrikeReleasesNothing) {
    struct Case {
        const char* name;
        int troopId;
        const char* shot;  ///< the object its release would make
        float range;       ///< where its target stands
        int targetId;      ///< a troop of the other side
    };
    for (const Case& c :
         {Case{"an archer", 1, "Arrow", 8.0f, GRUNT}, Case{"an orc tank", 105, "OrcShell", 6.0f, SPEARMAN},
          Case{"a dragon", 51, "", 3.0f, GRUNT}}) {
        SCOPED_TRACE(c.name);
        // Each case builds its own field instead of using the fixture's, so a shot or unit left
        // from an earlier case cannot be found by name in a later one.
        BattleField field;
        ASSERT_TRUE(field.BuildSmallField());
        CharactorBehavior* shooter = field.Spawn(c.troopId, 1, {0, 0, 30});
        CharactorBehavior* target = FrozenUnit(field, c.targetId, {0, 0, 30.0f - c.range});
        ASSERT_TRUE(field.world().StepUntil([&] { return AnimatorOf(*shooter).IsName("Atk1"); }, 5.0f));
        // The kill has to fall inside the strike: after Atk1 has begun but before anything is
        // released. The dragon starts breathing between 0.2 and 0.3 s, so here its breath is
        // already running and has to be stopped.
        field.StepSeconds(0.3f);  // a dragon's breath has started
        shooter->OnTakeDame(1000000, {}, false);
        field.StepSeconds(1.5f);  // past a shell's flight
        EXPECT_TRUE(AnimatorOf(*shooter).IsName("Die"));
        EXPECT_EQ(target->mHP, 100000) << "nothing landed";
        if (*c.shot) {
            EXPECT_EQ(field.world().Find(c.shot), nullptr) << "nothing flew";
        }
        // Both lookups may come back null, since not every troop here need have the special attack
        // component or a particle effect. Only a fighter that has a breath is checked for stopping
        // it.
        const auto* special = shooter->GetGameObject().GetComponent<CharAtkAnimCtrl>();
        const auto* breath = special ? special->mParticleEffect.Get() : nullptr;
        if (breath) {
            EXPECT_FALSE(breath->IsPlaying()) << "the breath stopped";
        }
    }
}

// Health is sampled after every single frame and each fall is stored with its time since Atk1
// began. Two blows landing in the same frame would count as one, so the expected six must fall in
// separate frames.
TEST_F(BattleTest, TheOwlSequenceStrikesFivePointsAfterItsWindUpAndCanHitOneUnitAtEach) {
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* knight = battle.Spawn(6, 1, {0, 0, 10});
    CharactorBehavior* target = FrozenUnit(battle, GRUNT, {0, 0, 11.6f});
    target->mTurnOfDiscartTakeDame = true;  // not pushed out of reach by the first strike
    ASSERT_TRUE(battle.world().StepUntil([&] { return AnimatorOf(*knight).IsName("Atk1"); }, 3.0f));
    const double start = battle.world().GetTime().Now();
    std::vector<double> drops;
    int last = target->mHP;
    // The loop runs to 1.7 s, past the last strike point at 0.65 + 4 * 0.2 = 1.45 s, so a surplus
    // hit shortly afterwards would also be recorded and break the count.
    while (battle.world().GetTime().Now() - start < 1.7) {
        battle.StepFrames(1);
        if (target->mHP < last) drops.push_back(battle.world().GetTime().Now() - start);
        last = target->mHP;
    }
    // Five strike points and the knight's own blow at the end of its swing.
    ASSERT_EQ(drops.size(), 6u);
    // The tolerance is one and a half frames at 60 per second, or 0.025 s, because a hit can only
    // be noticed at the end of the frame it falls in.
    EXPECT_NEAR(drops.front(), 0.65, 1.5 / 60.0);
    EXPECT_NEAR(drops.back(), 0.65 + 4 * 0.2, 1.5 / 60.0);
}

TEST_F(BattleTest, TheWarMachineChargesThenBlastsAheadAndTakesItsBlastBackThreeSecondsLater) {
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* machine = battle.Spawn(50, 1, {0, 0, 0});
    CharactorBehavior* front = FrozenUnit(battle, GRUNT, {0, 0, 5.8f});
    auto* special = machine->GetGameObject().GetComponent<CharAtkAnimCtrl>();
    ASSERT_TRUE(battle.world().StepUntil([&] { return AnimatorOf(*machine).IsName("Atk1"); }, 5.0f));
    EXPECT_TRUE(special->mTankChargingVfx->ActiveSelf());
    // The two steps bracket the blast: the front unit is whole at 0.5 s and struck by 0.65 s, when
    // the charging effect is off again.
    battle.StepSeconds(0.5f);
    EXPECT_EQ(front->mHP, 100000);
    battle.StepSeconds(0.15f);
    EXPECT_EQ(front->mHP, 100000 - (machine->mDame - front->mDef));
    EXPECT_FALSE(special->mTankChargingVfx->ActiveSelf());
    // The blast is detached from the machine when it fires. After 3 more seconds it must be a
    // child again at its local offset of 5.8 ahead, ready to be fired from the right place next
    // time.
    GameObject* blast = special->mTankFireVfx.Get();
    EXPECT_EQ(blast->GetTransform().Parent(), nullptr) << "the blast stays where it fired";
    battle.StepSeconds(3.0f);
    EXPECT_EQ(blast->GetTransform().Parent(), &machine->GetTransform());
    EXPECT_EQ(blast->GetTransform().LocalPosition(), (Vector3{0, 0, 5.8f}));
}

TEST_F(BattleTest, TheDragonBreathesFromAQuarterSecondIntoItsStrikeToTheEnd) {
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* dragon = battle.Spawn(51, 1, {0, 0, 0});
    FrozenUnit(battle, GRUNT, {0, 0, 3});
    auto* breath = dragon->GetGameObject().GetComponent<CharAtkAnimCtrl>()->mParticleEffect.Get();
    ASSERT_TRUE(battle.world().StepUntil([&] { return AnimatorOf(*dragon).IsName("Atk1"); }, 5.0f));
    // Breathing must start between these two checks, at 0.2 and 0.3 s into Atk1. It is then
    // checked again in the frame where the animator has left that state.
    battle.StepSeconds(0.2f);
    EXPECT_FALSE(breath->IsPlaying());
    battle.StepSeconds(0.1f);
    EXPECT_TRUE(breath->IsPlaying());
    ASSERT_TRUE(battle.world().StepUntil([&] { return !AnimatorOf(*dragon).IsName("Atk1"); }, 3.0f));
    EXPECT_FALSE(breath->IsPlaying());
}

/// A fighter other than a unit (a boss) that only listens to its animator's states.
class ListeningFighter : public platform::Component, public AttackAnimListener {
  public:
    // Keeps the callbacks in the order they arrive, so one comparison checks which were called,
    // how often and in what sequence.
    std::vector<std::string> heard;
    void OnAtkAnimStart() override { heard.push_back("start"); }
    void OnAtkAnimationDone() override { heard.push_back("done"); }
    void OnTakeDameAnimDone() override { heard.push_back("free"); }
};

// Parses a controller written inline in a test. A parse error is recorded as a failure with its
// message, but the test goes on with a null controller because EXPECT does not stop it.
std::shared_ptr<const platform::AnimatorController> Controller(const char* text) {
    std::string error;
    auto controller = platform::AnimatorController::Parse(text, "test", &error);
    EXPECT_TRUE(controller) << error;
    return controller;
}

TEST_F(BattleTest, TheStateHooksTellEveryFighterOnTheAnimatorsObject) {
    GameObject& object = battle.world().CreateObject("Boss");
    auto& fighter = object.AddComponent<ListeningFighter>();
    auto& animator = object.AddComponent<platform::Animator>();
    animator.SetController(Controller(R"({"states": [
        {"name": "Idle", "length": 1, "loop": true},
        {"name": "Atk1", "length": 0.5, "hooks": [{"type": "CharactorAtkAnimCtrl"}]},
        {"name": "TakeDame", "length": 0.3, "hooks": [{"type": "CharactorTakeDameAnimCtrl"}]}],
        "transitions": [{"trigger": "Atk1", "to": "Atk1"}, {"trigger": "TakeDame", "to": "TakeDame"}]})"));
    animator.SetTrigger("Atk1");
    battle.StepFrames(1);
    // Atk1 lasts 0.5 s and is left after one frame, so "done" has to come from leaving the state
    // and not from reaching its end. The 0.5 s step then outlasts the 0.3 s TakeDame state, which
    // gives "free".
    animator.SetTrigger("TakeDame");  // cut short
    battle.StepSeconds(0.5f);
    EXPECT_EQ(fighter.heard, (std::vector<std::string>{"start", "done", "free"}));
}

TEST_F(BattleTest, TheGenericHelpersHoldBoolsAndCountTime) {
    GameObject& object = battle.world().CreateObject("Rig");
    auto& animator = object.AddComponent<platform::Animator>();
    animator.SetController(Controller(R"({"parameters": [{"name": "Guard", "type": "bool"},
        {"name": "Open", "type": "bool", "default": true}, {"name": "Held", "type": "float"},
        {"name": "combo", "type": "trigger"}, {"name": "roll", "type": "trigger"}],
        "states": [{"name": "Idle", "length": 1, "loop": true},
        {"name": "Block", "length": 1, "loop": true, "hooks": [{"type": "BoolOperator1", "boolName": "Guard", "status": true},
            {"type": "BoolOperator2", "boolName": "Open", "status": true},
            {"type": "ResetTimer", "timerName": "Held"}]}],
        "transitions": [{"trigger": "block", "to": "Block"}, {"trigger": "idle", "to": "Idle"}]})"));
    // No transition in this controller uses combo or roll. They are raised only so that the checks
    // below can show them cleared after a stay in Block.
    animator.SetTrigger("combo");
    animator.SetTrigger("roll");
    animator.SetTrigger("block");
    battle.StepSeconds(0.5f);
    EXPECT_TRUE(animator.GetBool("Guard"));
    // Open starts out true and its hook is given status true, yet it must read false:
    // BoolOperator2 holds the opposite of its status, where BoolOperator1 holds the status itself.
    EXPECT_FALSE(animator.GetBool("Open"));
    EXPECT_FALSE(animator.GetBool("combo"));
    EXPECT_FALSE(animator.GetBool("roll"));
    EXPECT_NEAR(animator.GetFloat("Held"), 0.5f, 1.5f / 60.0f);
    animator.SetTrigger("idle");
    battle.StepFrames(1);
    EXPECT_EQ(animator.GetFloat("Held"), 0.0f);
    animator.SetTrigger("block");
    // Held must read 0.25 here; had the first stay in Block been kept, it would be 0.75.
    battle.StepSeconds(0.25f);
    EXPECT_NEAR(animator.GetFloat("Held"), 0.25f, 1.5f / 60.0f) << "counting starts over";
}

TEST_F(BattleTest, ABillboardTurnsToTheMainCameraAfterEveryFrame) {
    ASSERT_TRUE(battle.BuildSmallField());
    GameObject& label = battle.world().CreateObject("Label");
    label.GetTransform().SetPosition({5, 0, 30});
    label.AddComponent<billboardCanvas>();
    battle.StepFrames(1);
    const Vector3 camera = battle.world().Find("Main Camera")->GetTransform().Position();
    const Vector3 toCamera = (camera - label.GetTransform().Position()).Normalized();
    // Both vectors have length 1, so the dot product is the cosine of the angle between them.
    // Above 0.9999 means the label faces the camera to within about 0.8 degrees.
    EXPECT_GT(Vector3::Dot(label.GetTransform().Forward(), toCamera), 0.9999f);
}

}  // namespace
