// What hits do to a unit (damage, hit reactions, push-back) and the timed effects, boosters and formation
// bonuses other parts of the battle put on it.
#include <gtest/gtest.h>

#include <string>

#include <cmath>

#include "battle/AtkComponent.h"
#include "battle/BoosterItemCtrl.h"
#include "battle/CharAtkAnimCtrl.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/tween/Tween.h"
#include "support/BattleFixture.h"

namespace {

using platform::Vector3;
using testsupport::BattleField;
using testsupport::BattleTest;

using testsupport::ARCHER;
using testsupport::GRUNT;
using testsupport::SPEARMAN;

using testsupport::AnimatorOf;
// Dereferences the lookup directly, so the unit must carry a NavMeshAgent.
platform::NavMeshAgent& AgentOf(CharactorBehavior& unit) {
    return *unit.GetGameObject().GetComponent<platform::NavMeshAgent>();
}

/// A started unit that stands still and never targets anything.
CharactorBehavior* DamageDummy(BattleField& battle, int troopId = SPEARMAN, Vector3 at = {0, 0, 0}) {
    CharactorBehavior* unit = battle.Spawn(troopId, 1, at);
    // Frozen before its first frame, so the unit is already held in place when that frame starts
    // it.
    BattleField::Freeze(*unit);
    battle.StepFrames(1);
    return unit;
}

// Leaves out the height, so that just the slide over the ground counts.
float GroundDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// One row of the damage table: the hit, the defence it meets and the hit points it must cost.
struct DamageCase {
    int attack;
    int defence;
    int lost;
};

class DamageRule : public BattleTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamageRule, AHitTakesAttackMinusDefenceButAlwaysAtLeastOne) {
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* unit = DamageDummy(battle);
    // Written over the troop's own defence after the unit has started, so the row alone decides
    // the result.
    unit->mDef = GetParam().defence;
    const int before = unit->mHP;
    unit->OnTakeDame(GetParam().attack, {0, 0, 1}, false);
    EXPECT_EQ(before - unit->mHP, GetParam().lost);
}

// 10 − 12 would be negative and 10 − 9 is exactly 1, so the first two rows sit on either side of
// the minimum of 1. The third is the plain difference, 20 − 5 = 15. The last bounds the loss from
// above: 500 − 0 costs 120, not 500.
INSTANTIATE_TEST_SUITE_P(Table, DamageRule,
                         testing::Values(DamageCase{10, 12, 1}, DamageCase{10, 9, 1}, DamageCase{20, 5, 15},
                                         DamageCase{500, 0, 120}),
                         [](const auto& testCase) {
                             // Builds names such as Atk10Def12. GoogleTest needs them unique, so
                             // two rows must not share both attack and defence.
                             return "Atk" + std::to_string(testCase.param.attack) + "Def" +
                                    std::to_string(testCase.param.defence);
                         });

// `distance` is the length of the whole slide on the ground, for a heavy or a light hit of the
// given attack.
struct DamagePushCase {
    int attack;
    bool heavy;
    float distance;
};

class PushBack : public BattleTest, public testing::WithParamInterface<DamagePushCase> {};

TEST_P(PushBack, APushSlidesTheUnitAwayFromTheAttackerByTheClampedAttack) {
    const DamagePushCase c = GetParam();
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* unit = DamageDummy(battle);
    // Enough to outlive the loop: 20 hits of at most 100 cost no more than 2000.
    unit->mHP = 100000;
    // Light hits cause a reaction just on units with this flag set.
    unit->mTurnOnGetHitEffect = true;
    unit->mNumOfHitToOnEffect = 1;  // every light hit is a chance
    // A light reaction may be lost to the dice: hit until one happens.
    for (int tries = 0; tries < 20; ++tries) {
        const Vector3 before = unit->GetTransform().Position();
        unit->OnTakeDame(c.attack, {0, 0, 5}, c.heavy);
        // Long enough for the slide to finish, so the full distance is measured and the next try
        // starts from rest.
        battle.StepSeconds(0.55f);
        const Vector3 after = unit->GetTransform().Position();
        // An exact comparison with zero works here: the unit is frozen, so without a reaction its
        // position does not change at all.
        if (GroundDistance(before, after) == 0.0f) continue;
        EXPECT_NEAR(before.z - after.z, c.distance, 1e-4f) << "away from the attacker, which stands at +z";
        EXPECT_NEAR(after.x, before.x, 1e-5f);
        EXPECT_EQ(after.y, before.y);
        return;
    }
    // Each light hit is a chance kept with probability 6/9, so twenty losses in a row come up
    // about three times in ten billion runs.
    FAIL() << "no reaction in 20 hits";
}

// A heavy hit pushes three times as far as a light one: 0.9 × 3 = 2.7 and 0.15 × 3 = 0.45. Attacks
// of 100 and 1 differ a hundredfold but their slides just sixfold, which is the effect of the
// clamp.
INSTANTIATE_TEST_SUITE_P(Table, PushBack,
                         testing::Values(DamagePushCase{100, true, 2.7f}, DamagePushCase{1, true, 0.45f},
                                         DamagePushCase{100, false, 0.9f}, DamagePushCase{1, false, 0.15f}),
                         [](const auto& testCase) {
                             return std::string(testCase.param.heavy ? "Heavy" : "Light") +
                                    std::to_string(testCase.param.attack);
                         });

TEST_F(BattleTest, LightReactionsComeAtMostEveryFifthHitAndAThirdOfThemAreLost) {
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* unit = DamageDummy(battle);
    unit->mHP = 100000;
    unit->mTurnOnGetHitEffect = true;
    int reactions = 0;
    for (int hit = 1; hit <= 300; ++hit) {
        // Set back by hand before each hit, since no frame passes in this loop. A state of
        // ANIME_STATE_TAKE_DAME afterwards therefore comes from this very hit and is not left over
        // from an earlier one.
        unit->mAnimState = ANIME_STATE_IDLE;
        unit->OnTakeDame(10, {1, 0, 0}, false);
        if (unit->mAnimState != ANIME_STATE_TAKE_DAME) continue;
        ++reactions;
        // The default counter lets every fifth hit through to the dice, so a reaction can fall on
        // hits 5, 10, 15 and so on, and nowhere between.
        EXPECT_EQ(hit % 5, 0) << "hit " << hit;
    }
    // 60 chances, each kept with probability 6/9.
    EXPECT_GT(reactions, 28);
    // The mean is 60 × 6/9 = 40 with a standard deviation of about 3.7. Both limits lie 12 away
    // from it, which leaves room for luck but not for a different probability such as one half
    // less.
    EXPECT_LT(reactions, 52);
}

TEST_F(BattleTest, NoLightReactionWithoutADirectionOrInFormation) {
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* unit = DamageDummy(battle);
    unit->mHP = 100000;
    unit->mTurnOnGetHitEffect = true;
    // With every hit a chance, fifty hits without a reaction cannot be put down to the counter or
    // to bad luck with the dice.
    unit->mNumOfHitToOnEffect = 1;
    for (int hit = 0; hit < 50; ++hit) unit->OnTakeDame(10, {}, false);
    EXPECT_NE(unit->mAnimState, ANIME_STATE_TAKE_DAME);
    unit->mIsFormMode = true;
    for (int hit = 0; hit < 50; ++hit) unit->OnTakeDame(10, {1, 0, 0}, false);
    EXPECT_NE(unit->mAnimState, ANIME_STATE_TAKE_DAME);
    // A heavy hit still reacts in formation, and from no direction it reacts without moving.
    const Vector3 before = unit->GetTransform().Position();
    // The zero vector means no direction: the reaction plays, but there is nothing to push the
    // unit away from.
    unit->OnTakeDame(10, {}, true);
    EXPECT_EQ(unit->mAnimState, ANIME_STATE_TAKE_DAME);
    // Longer than the 0.55 s in which a slide completes in the push-back test, so a push would
    // have shown by now.
    battle.StepSeconds(0.6f);
    EXPECT_EQ(unit->GetTransform().Position(), before);
}

TEST_F(BattleTest, AUnitThatShrugsOffHeavyHitsOnlyReactsLikeToLightOnes) {
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* golem = DamageDummy(battle, 7);
    // These flags come with the troop and are the premise of the test. The first has heavy hits
    // handled like light ones, the second leaves light reactions off, and together they mean no
    // reaction at all.
    ASSERT_TRUE(golem->mTurnOfDiscartTakeDame);
    ASSERT_FALSE(golem->mTurnOnGetHitEffect);
    for (int hit = 0; hit < 10; ++hit) golem->OnTakeDame(10, {0, 0, 1}, true);
    EXPECT_NE(golem->mAnimState, ANIME_STATE_TAKE_DAME);
}

TEST_F(BattleTest, ImmunityDropsEveryHitForTwoAndAHalfSecondsFromEachActivation) {
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* unit = DamageDummy(battle);
    const int hp = unit->mHP;
    unit->ActiveIgnoreDame();
    battle.StepSeconds(2.0f);
    unit->ActiveIgnoreDame();  // a second activation does not move the first one's end
    battle.StepSeconds(0.4f);
    unit->OnTakeDame(50, {0, 0, 1}, true);
    EXPECT_EQ(unit->mHP, hp);
    EXPECT_EQ(unit->mGetHitCounter, 0) << "a dropped hit is not counted";
    // Now 2.6 s after the first activation but 0.6 s after the second. Had the second one
    // restarted the clock, the immunity would run until 4.5 s and the next hit would be dropped.
    battle.StepSeconds(0.2f);
    EXPECT_FALSE(unit->mIsActiveIgnoreDame);
    unit->OnTakeDame(50, {0, 0, 1}, true);
    EXPECT_LT(unit->mHP, hp);
}

TEST_F(BattleTest, ASlowLastsFiveSecondsAndShowsInTheAnimatorAndTheAgent) {
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* unit = battle.Spawn(SPEARMAN, 1, {0, 0, 0});
    battle.Spawn(GRUNT, 1, {0, 0, 50});
    battle.StepFrames(2);
    unit->ActiveFrozenEffect();
    // The factor 0.3 appears in three places. "AtkSpd" is the unit's attack speed times the
    // factor, "MoveSpd" is the bare factor around a normal 1, and the agent gets the real speed.
    // mAtkSpd and mMoveSpd themselves stay untouched, which is what makes the way back possible.
    EXPECT_FLOAT_EQ(AnimatorOf(*unit).GetFloat("AtkSpd"), unit->mAtkSpd * 0.3f);
    EXPECT_FLOAT_EQ(AnimatorOf(*unit).GetFloat("MoveSpd"), 0.3f);
    EXPECT_FLOAT_EQ(AgentOf(*unit).speed, unit->mMoveSpd * 0.3f);
    // 4.9 s and then 5.1 s in total bracket the five seconds.
    battle.StepSeconds(4.9f);
    EXPECT_TRUE(unit->mIsFrozenActive);
    battle.StepSeconds(0.2f);
    EXPECT_FALSE(unit->mIsFrozenActive);
    EXPECT_FLOAT_EQ(AnimatorOf(*unit).GetFloat("AtkSpd"), unit->mAtkSpd);
    EXPECT_FLOAT_EQ(AnimatorOf(*unit).GetFloat("MoveSpd"), 1.0f);
    EXPECT_FLOAT_EQ(AgentOf(*unit).speed, unit->mMoveSpd);
}

TEST_F(BattleTest, TheAttackSpeedBoostAndTheSpeedRate) {
    ASSERT_TRUE(battle.BuildSmallField());
    // Born during the boost: the flag is taken up at start, at twice the attack speed.
    CharactorBehavior* late = battle.Spawn(SPEARMAN, 1, {-4, 0, 0});
    late->ActiveAtkSpdBoot(true);
    CharactorBehavior* unit = battle.Spawn(SPEARMAN, 1, {4, 0, 0});
    battle.StepFrames(2);
    EXPECT_FLOAT_EQ(AnimatorOf(*late).GetFloat("AtkSpd"), late->mAtkSpd * 2.0f);

    unit->ActiveAtkSpdBoot(true);
    // A unit already in the fight gets 1.25 times its attack speed, 1.4 × 1.25 = 1.75, where the
    // one boosted before its first frame got 1.4 × 2 = 2.8. Movement is raised by half, in the
    // animator as in the agent.
    EXPECT_FLOAT_EQ(AnimatorOf(*unit).GetFloat("AtkSpd"), unit->mAtkSpd * 1.25f);
    EXPECT_FLOAT_EQ(AnimatorOf(*unit).GetFloat("MoveSpd"), 1.5f);
    EXPECT_FLOAT_EQ(AgentOf(*unit).speed, unit->mMoveSpd * 1.5f);
    unit->ActiveAtkSpdBoot(false);
    EXPECT_FLOAT_EQ(AnimatorOf(*unit).GetFloat("AtkSpd"), unit->mAtkSpd);
    EXPECT_FLOAT_EQ(AgentOf(*unit).speed, unit->mMoveSpd);

    // The rate scales attack and movement alike, and again from the unit's own stats and not from
    // the last value shown.
    unit->UpdateAtkSpd(1.5f);
    EXPECT_FLOAT_EQ(AnimatorOf(*unit).GetFloat("AtkSpd"), unit->mAtkSpd * 1.5f);
    EXPECT_FLOAT_EQ(AgentOf(*unit).speed, unit->mMoveSpd * 1.5f);
    unit->Victory();
    // The animator must keep the 1.5 from before the victory, so the 3.0 must not get through.
    unit->UpdateAtkSpd(3.0f);
    EXPECT_FLOAT_EQ(AnimatorOf(*unit).GetFloat("AtkSpd"), unit->mAtkSpd * 1.5f) << "ignored after victory";
}

TEST_F(BattleTest, AFormationBonusReplacesTheBoostFactorOnTheAnimator) {
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* unit = DamageDummy(battle);
    const float base = unit->mAtkSpd;
    unit->ActiveAtkSpdBoot(true);
    unit->CommandDefend(0, 0, 10, 0, 2);  // the skirmish line: +6 % attack speed at level 1
    EXPECT_FLOAT_EQ(unit->mAtkSpd, base + base * 6.0f / 100.0f);
    // At level 1 the stat becomes 1.4 + 0.084 = 1.484, and the animator shows just that. If the
    // boost still counted, it would show 1.484 × 1.25 = 1.855.
    EXPECT_FLOAT_EQ(AnimatorOf(*unit).GetFloat("AtkSpd"), unit->mAtkSpd);
}

// The stats are the full values expected after the booster, not the differences, so each row also
// checks that the other stats stayed as they were.
struct BoosterCase {
    int type;
    // A share of the stat for attack, defence and the speeds (0.2 is +20 %), but an absolute
    // length for the archers' range: 9 + 2 = 11.
    float value;
    int troopId;
    int dame;  ///< expected attack after the booster
    int def;
    float moveSpd;
    float atkSpd;
    float range;
};

class Boosters : public BattleTest, public testing::WithParamInterface<BoosterCase> {};

TEST_P(Boosters, ABoosterRaisesOneStatOnceAndArcherBoostersOnlyArchers) {
    const BoosterCase c = GetParam();
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* unit = battle.Spawn(c.troopId, 1, {0, 0, 0});
    auto& booster = battle.world().CreateObject("Booster").AddComponent<BoosterItemCtrl>();
    booster.mBoostType = c.type;
    booster.mBoostValue = c.value;
    // Takes effect within the call; no frame is stepped before the stats are read. Whole-number
    // stats drop the fraction: half of defence 3 is 1.5, so the spearman ends at 4.
    unit->SetBooster(&booster);
    EXPECT_EQ(unit->mBooster.Get(), &booster);
    EXPECT_EQ(unit->mDame, c.dame);
    EXPECT_EQ(unit->mDef, c.def);
    EXPECT_FLOAT_EQ(unit->mMoveSpd, c.moveSpd);
    EXPECT_FLOAT_EQ(unit->mAtkSpd, c.atkSpd);
    EXPECT_FLOAT_EQ(unit->mAtkRange, c.range);
    // This component keeps its own copy of the attack, which has to be raised along with the
    // unit's. Troops without the component skip the check.
    if (auto* special = unit->GetGameObject().GetComponent<CharAtkAnimCtrl>()) {
        EXPECT_EQ(special->mDame, c.dame) << "the hit dealers carry the new attack";
    }
}

// Level 1: the spearman has attack 20, defence 3, attack speed 1.4, range 1.8, speed 3.5; the archer 18,
// 1, 1.4, 9, 3.5.
INSTANTIATE_TEST_SUITE_P(
    Table, Boosters,
    testing::Values(BoosterCase{BOOST_ATK, 0.2f, SPEARMAN, 24, 3, 3.5f, 1.4f, 1.8f},
                    BoosterCase{BOOST_DEF, 0.5f, SPEARMAN, 20, 4, 3.5f, 1.4f, 1.8f},
                    BoosterCase{BOOST_MOVE_SPD, 0.1f, SPEARMAN, 20, 3, 3.85f, 1.4f, 1.8f},
                    BoosterCase{BOOST_ATK_SPD, 0.1f, SPEARMAN, 20, 3, 3.5f, 1.54f, 1.8f},
                    BoosterCase{BOOST_ARCHER_ATK, 0.5f, ARCHER, 27, 1, 3.5f, 1.4f, 9.0f},
                    BoosterCase{BOOST_ARCHER_ATK, 0.5f, SPEARMAN, 20, 3, 3.5f, 1.4f, 1.8f},
                    BoosterCase{BOOST_ARCHER_RANGE, 2.0f, ARCHER, 18, 1, 3.5f, 1.4f, 11.0f},
                    BoosterCase{BOOST_ARCHER_RANGE, 2.0f, SPEARMAN, 20, 3, 3.5f, 1.4f, 1.8f},
                    BoosterCase{BOOST_NONE, 5.0f, SPEARMAN, 20, 3, 3.5f, 1.4f, 1.8f}),
    [](const auto& testCase) {
        // Type and troop together make the name unique: the archer boosters occur twice, once for
        // an archer and once for a spearman.
        return "Type" + std::to_string(testCase.param.type) + "OnTroop" +
               std::to_string(testCase.param.troopId);
    });

TEST_F(BattleTest, FormationBonusesComeFromTheProfileLevelForThePlayerAndLevelTwoForTheEnemy) {
    battle.Army().GetFormDefineById(1)->FormLevel = 3;  // the wedge at level 3: +18 % attack
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* spear = DamageDummy(battle, SPEARMAN, {-3, 0, 0});
    CharactorBehavior* grunt = DamageDummy(battle, GRUNT, {3, 0, 30});
    // The last argument picks the formation. The bonus is in place as soon as the call returns,
    // with its fraction cut off: 3.6 becomes 3.
    spear->CommandDefend(-3, 0, 10, 0, 1);
    grunt->CommandDefend(3, 0, 40, 0, 1);  // the wedge at level 2: +14 % attack
    EXPECT_EQ(spear->mDame, 20 + 3);       // trunc(0.18 × 20)
    EXPECT_EQ(grunt->mDame, 16 + 2);       // trunc(0.14 × 16)
    EXPECT_TRUE(spear->mIsAppliedFormBonus);

    // Without an entry in the profile the player's units get nothing from that formation.
    battle.Army().mListForm.clear();
    CharactorBehavior* other = DamageDummy(battle, SPEARMAN, {0, 0, 0});
    other->CommandDefend(0, 0, 10, 0, 3);
    EXPECT_EQ(other->mDame, 20);
    EXPECT_FALSE(other->mIsAppliedFormBonus);
}

TEST_F(BattleTest, LeavingAFormationGivesBackExactlyTheFormerStats) {
    battle.Army().GetFormDefineById(2)->FormLevel = 12;
    ASSERT_TRUE(battle.BuildSmallField());
    CharactorBehavior* archer = DamageDummy(battle, ARCHER);
    const int dame = archer->mDame;
    const int def = archer->mDef;
    const float atkSpd = archer->mAtkSpd;
    const float range = archer->mAtkRange;
    archer->CommandDefend(0, 0, 10, 0, 2);
    // Shows that a bonus was really there; otherwise the comparisons after CommandAtk would hold
    // without anything having been given back.
    EXPECT_GT(archer->mAtkRange, range);
    EXPECT_GT(archer->mAtkSpd, atkSpd);
    archer->CommandAtk();
    EXPECT_EQ(archer->mDame, dame);
    EXPECT_EQ(archer->mDef, def);
    // Compared exactly, not with EXPECT_FLOAT_EQ. Taking the bonus off again by arithmetic could
    // leave a rounding error, and the former value must return bit for bit.
    EXPECT_EQ(archer->mAtkSpd, atkSpd);
    EXPECT_EQ(archer->mAtkRange, range);
    EXPECT_FALSE(archer->mIsAppliedFormBonus);
    // −1 stands for being in no formation.
    EXPECT_EQ(archer->mCurrentFormID, -1);
}

}  // namespace
