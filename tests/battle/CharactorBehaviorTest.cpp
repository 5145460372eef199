// Unit behaviour on a small field: whom a unit targets, when its strikes land, the attack rhythm, formation
// discipline, death and removal, and which troops never push.
#include <gtest/gtest.h>

#include <string>

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "support/BattleFixture.h"

namespace {

using platform::Vector3;
using testsupport::BattleField;
using testsupport::BattleTest;

using testsupport::ARCHER;
using testsupport::GRUNT;
using testsupport::SPEARMAN;

using testsupport::AnimatorOf;

/// Steps until the unit's animator is in the state; false when it never gets there within the time.
bool StepUntilState(BattleField& battle, CharactorBehavior& unit, const char* state, float seconds = 5.0f) {
    // The predicate reads the live animator, so stepping ends while the unit is in the state and
    // the caller can act inside it, for instance hit it in mid-swing. Callers wrap the result in
    // ASSERT_TRUE, because the checks that follow mean nothing if the state was not reached.
    return battle.world().StepUntil([&] { return AnimatorOf(unit).IsName(state); }, seconds);
}

/// A training dummy of the enemy side, standing still with plenty of hit points.
CharactorBehavior* Dummy(BattleField& battle, Vector3 at, int troopId = GRUNT, int hp = 100000) {
    CharactorBehavior* dummy = battle.Spawn(troopId, 1, at);
    BattleField::Freeze(*dummy);
    // Written after the spawn, so it replaces the hit points the unit came with. The default of
    // 100000 outlasts ordinary strikes, while the 1000000 that some tests deal to fell a dummy is
    // ten times as much.
    dummy->mHP = hp;
    return dummy;
}

// Both dummies stand 3 to the side and 20 ahead, so their distances are equal and the order of
// creation is left to decide. Swapping the two spawn lines would turn the expected target round.
TEST_F(BattleTest, OfTwoEnemiesAtTheSameDistanceTheOneCreatedFirstIsTargeted) {
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* archer = battle.Spawn(ARCHER, 1, {0, 0, 0});
    CharactorBehavior* left = Dummy(battle, {-3, 0, 20});
    CharactorBehavior* right = Dummy(battle, {3, 0, 20});
    battle.StepFrames(2);
    EXPECT_EQ(archer->mTarget.Get(), &left->GetGameObject());

    // The first one falls: the other, just as near, takes its place.
    left->OnTakeDame(1000000, {}, false);
    // A single frame must do. The fallen unit's body stays in the scene for about 1.6 seconds, so
    // the archer has to drop a target that is dying and not wait for it to vanish.
    battle.StepFrames(1);
    EXPECT_EQ(archer->mTarget.Get(), &right->GetGameObject());
}

// The banner carries the enemy tag and stands at distance 2, far nearer than the grunt at 30, so a
// search by tag and distance alone would pick it.
TEST_F(BattleTest, ATaggedObjectThatIsNoUnitTowerOrBossIsNeverTargeted) {
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* archer = battle.Spawn(ARCHER, 1, {0, 0, 0});
    battle.world().CreateObject("Banner").SetTag(VIRUS_TAG);
    battle.world().Find("Banner")->GetTransform().SetPosition({0, 0, 2});
    CharactorBehavior* grunt = Dummy(battle, {0, 0, 30});
    battle.StepFrames(2);
    EXPECT_EQ(archer->mTarget.Get(), &grunt->GetGameObject());

    // With the grunt dying, the banner is the last standing object with the enemy tag. The target
    // must become empty and not fall back to it.
    grunt->OnTakeDame(1000000, {}, false);
    battle.StepFrames(1);
    EXPECT_FALSE(archer->mTarget);
}

// One row of the table: who strikes, from how far, and whether the strike still counts when the
// attacker is hit in mid-swing.
struct InterruptCase {
    const char* name;
    int troopId;
    float targetDistance;
    bool strikeLands;
    float range = 0.0f;  ///< world units given to the attacker instead of its catalogue range; 0: none
};

class InterruptedStrike : public BattleTest, public testing::WithParamInterface<InterruptCase> {};

// BackRowMelee and ShortShot use the same spearman at the same distance of 4 and differ in range
// alone, 4.5 against 5. The first loses its strike and the second keeps it, so the range decides
// and not the kind of troop, and exactly 5 already counts as ranged.
TEST_P(InterruptedStrike, AHitReactionStopsAMeleeSwingButNotARangedShot) {
    const InterruptCase c = GetParam();
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* attacker = battle.Spawn(c.troopId, 1, {0, 0, 0});
    // Set before any frame is stepped after the spawn, so the first strike is already made with
    // the given range.
    if (c.range > 0.0f) attacker->mAtkRange = c.range;
    CharactorBehavior* target = Dummy(battle, {0, 0, c.targetDistance});
    // Read before the attack begins, so damage dealt in the very frame the state starts would
    // count too.
    const int before = target->mHP;
    ASSERT_TRUE(StepUntilState(battle, *attacker, "Atk1"));

    attacker->OnTakeDame(1, {0, 0, 1}, true);  // a heavy hit: always a reaction
    // Damage is read as soon as the reaction shows, at most 0.2 seconds after the blow. A ranged
    // strike must have landed by then, and a melee one must not.
    ASSERT_TRUE(StepUntilState(battle, *attacker, "TakeDame", 0.2f));
    EXPECT_EQ(target->mHP < before, c.strikeLands);
}

// A range between 4 and 5 puts a unit in the back rows of a formation, yet it still swings as melee.
INSTANTIATE_TEST_SUITE_P(MeleeAndRanged, InterruptedStrike,
                         testing::Values(InterruptCase{"Spearman", SPEARMAN, 1.5f, false},
                                         InterruptCase{"Archer", ARCHER, 6.0f, true},
                                         InterruptCase{"BackRowMelee", SPEARMAN, 4.0f, false, 4.5f},
                                         InterruptCase{"ShortShot", SPEARMAN, 4.0f, true, 5.0f}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

struct SlackCase {
    float beyondRange;
    bool hit;
};

class StrikeSlack : public BattleTest, public testing::WithParamInterface<SlackCase> {};

TEST_P(StrikeSlack, ATargetHalfAUnitOutOfRangeIsStillHitAndNoFurther) {
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* archer = battle.Spawn(ARCHER, 1, {0, 0, 0});
    CharactorBehavior* target = Dummy(battle, {0, 0, 6});
    const int before = target->mHP;
    ASSERT_TRUE(StepUntilState(battle, *archer, "Atk1"));

    // Mid-draw the target steps back; the archer gives chase, and its shot resolves as it does.
    const Vector3 from = archer->GetTransform().Position();
    // Measured from where the archer stands now and from its actual range, since it may have
    // walked before it drew. If the range were 7, the two rows would put the target at 7.5 and
    // 7.6, either side of the limit.
    BattleField::Place(*target, from + Vector3{0, 0, archer->mAtkRange + GetParam().beyondRange});
    ASSERT_TRUE(battle.world().StepUntil([&] { return !AnimatorOf(*archer).IsName("Atk1"); }, 2.0f));
    EXPECT_EQ(target->mHP < before, GetParam().hit);
    // The arrow is looked for one frame after the strike ends, and it must exist exactly when
    // damage was dealt: a refused shot shows none.
    battle.StepFrames(1);
    EXPECT_EQ(battle.world().Find("Arrow") != nullptr, GetParam().hit) << "the arrow pictures the hit";
}

INSTANTIATE_TEST_SUITE_P(HalfAUnit, StrikeSlack,
                         testing::Values(SlackCase{0.5f, true}, SlackCase{0.6f, false}),
                         [](const auto& testCase) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the distances are spelled out in words.
                             return std::string(testCase.param.hit ? "PlusHalf" : "PlusSixTenths");
                         });

TEST_F(BattleTest, AnAttackCountdownOfTwoSecondsSpacesTheStrikes) {
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* spear = battle.Spawn(SPEARMAN, 1, {0, 0, 0});
    spear->ATK_COUNTDOWN = 2.0f;
    Dummy(battle, {0, 0, 1.5f});
    std::vector<double> starts;
    bool wasAttacking = false;
    // Nine seconds at 60 frames give 540 steps. Four starts fit a spacing of two seconds: a first
    // strike at 2, for instance, would be followed by 4, 6 and 8, with the next one past the end.
    for (int frame = 0; frame < 9 * 60; ++frame) {
        battle.StepFrames(1);
        const bool attacking = AnimatorOf(*spear).IsName("Atk1");
        // Only the change into the attack state is recorded, so a swing that spans many frames
        // counts once.
        if (attacking && !wasAttacking) starts.push_back(battle.world().GetTime().Now());
        wasAttacking = attacking;
    }
    // The clip takes 0.57 s, but the next strike waits for the countdown.
    ASSERT_EQ(starts.size(), 4u);
    // One frame is allowed off the two seconds, because a start is noticed at a frame's end: a gap
    // of 1.99 passes and 1.95 fails.
    for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], 2.0 - 1.0 / 60.0);
}

TEST_F(BattleTest, AUnitInFormationHoldsItsSlotAndStrikesOnlyWhatComesInRange) {
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* spear = battle.Spawn(SPEARMAN, 1, {0, 0, 0});
    battle.StepFrames(1);
    battle.Commander(CELL)->ActiveFrom(0);
    // Once the flag drops the unit has arrived, and its position can serve as the fixed point from
    // which any drift is measured.
    ASSERT_TRUE(battle.world().StepUntil([&] { return !spear->mIsArrivingFormPos; }, 10.0f));
    const Vector3 slot = spear->GetTransform().Position();

    // At 4 from the slot the grunt is near enough to be chosen as target but out of the spear's
    // reach, so the unit must name it and still stay put.
    CharactorBehavior* grunt = Dummy(battle, slot + Vector3{0, 0, 4});
    battle.StepSeconds(3.0f);
    EXPECT_LT(Vector3::Distance(spear->GetTransform().Position(), slot), 0.05f) << "never chases";
    EXPECT_EQ(spear->mTarget.Get(), &grunt->GetGameObject());
    const int before = grunt->mHP;

    BattleField::Place(*grunt, slot + Vector3{0, 0, 1.5f});
    battle.StepSeconds(2.0f);
    EXPECT_LT(grunt->mHP, before);
    EXPECT_LT(Vector3::Distance(spear->GetTransform().Position(), slot), 0.05f);
}

TEST_F(BattleTest, ADeadUnitStandsStillAndIsGoneOnePointSixSecondsAfterDeath) {
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* spear = battle.Spawn(SPEARMAN, 1, {0, 0, 0});
    // The dummy gives the spearman someone to go after, so standing still after death is tested on
    // a unit that had a reason to move.
    Dummy(battle, {0, 0, 8});
    battle.StepSeconds(0.5f);
    // This reference tests false once its object is gone, so the removal can be checked without
    // touching the unit itself.
    platform::Ref<platform::GameObject> body(&spear->GetGameObject());

    spear->OnTakeDame(1000000, {}, false);
    const Vector3 fallenAt = spear->GetTransform().Position();
    battle.StepSeconds(1.5f);
    ASSERT_TRUE(body);
    EXPECT_EQ(spear->mAnimState, ANIME_STATE_DIE);
    EXPECT_TRUE(AnimatorOf(*spear).IsName("Die"));
    EXPECT_EQ(spear->GetTransform().Position(), fallenAt);
    // In all 1.65 seconds have passed since the death, so the two checks enclose the removal
    // between 1.5 and 1.65. From here on the spear pointer must not be used.
    battle.StepSeconds(0.15f);
    EXPECT_FALSE(body);
}

struct PushCase {
    int troopId;
    float distance;  ///< from the victim, inside the attacker's range
    bool pushes;
};

class PushingTroops : public BattleTest, public testing::WithParamInterface<PushCase> {};

TEST_P(PushingTroops, ArchersAndMagesOfEverySideNeverPushTheirTargets) {
    const PushCase c = GetParam();
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* attacker = battle.Spawn(c.troopId, 1, {0, 0, 0});
    attacker->mIsDiscartAtk = true;  // every hit a heavy one, so every hit reacts
    // The victim must belong to the other side, and mType tells which side the attacker is on: a
    // player troop gets a grunt, an enemy troop a spearman.
    const int victimTroop = attacker->mType == CELL ? GRUNT : SPEARMAN;
    CharactorBehavior* victim = Dummy(battle, {0, 0, c.distance}, victimTroop);
    const int before = victim->mHP;
    // Stepping stops at the first loss of hit points, so the position read next is the one at the
    // blow, before a push has had time to carry the victim away.
    ASSERT_TRUE(battle.world().StepUntil([&] { return victim->mHP < before; }, 5.0f));
    const Vector3 struckAt = victim->GetTransform().Position();
    battle.StepSeconds(0.1f);
    EXPECT_TRUE(AnimatorOf(*victim).IsName("TakeDame")) << "the reaction plays either way";
    battle.StepSeconds(0.45f);
    const float moved = Vector3::Distance(victim->GetTransform().Position(), struckAt);
    // The limits lie far apart: a push moves the victim by more than 1 unit within 0.55 seconds,
    // while the other troops may shift it by no more than rounding. The victim is frozen, so its
    // own walking does not blur the result.
    if (c.pushes) {
        EXPECT_GT(moved, 1.0f);
    } else {
        EXPECT_LT(moved, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(ByTroopId, PushingTroops,
                         testing::Values(PushCase{SPEARMAN, 1.5f, true}, PushCase{GRUNT, 1.5f, true},
                                         PushCase{ARCHER, 5.0f, false}, PushCase{4, 5.0f, false},
                                         PushCase{101, 5.0f, false}, PushCase{104, 5.0f, false},
                                         PushCase{201, 5.0f, false}),
                         [](const auto& testCase) {
                             return "Troop" + std::to_string(testCase.param.troopId);
                         });

TEST_F(BattleTest, VictoryPosesTheUnitAndStopsItsAgent) {
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* spear = battle.Spawn(SPEARMAN, 1, {0, 0, 0});
    battle.StepFrames(2);
    spear->Victory();
    // Two more frames run after the call, so the checks also show that the unit's own update does
    // not set the agent going again.
    battle.StepFrames(2);
    auto* agent = spear->GetGameObject().GetComponent<platform::NavMeshAgent>();
    EXPECT_TRUE(AnimatorOf(*spear).IsName("Victory"));
    EXPECT_EQ(agent->speed, 0.0f);
    EXPECT_EQ(agent->stoppingDistance, 0.0f);
    EXPECT_FALSE(agent->updatePosition);
    EXPECT_FALSE(agent->updateRotation);
}

}  // namespace
