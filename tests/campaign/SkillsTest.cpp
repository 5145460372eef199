// Scenario tests of the cooldown buttons, the two speed boosts and the knight's and mage's skills.
#include "campaign/CampaignFixture.h"
#include "campaign/CountDownBtnCtrl.h"
#include "campaign/VFXRangeTest.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace campaigntest {
namespace {

// Exercises the cooldown button alone in an empty world, then the boosts and commander skills
// inside a started battle 3. The skill tests choose a commander, start the battle, use a skill
// through the GamePlay object and step simulated time before looking at units, portals and
// buttons. A skill's effect and its button's cooldown are checked together, because a refused or
// cancelled use must leave both alone. Damage tests first kill the enemy units and place frozen
// dummies, so that the expected hit points can be worked out exactly.
TEST(CountDownBtnCtrlTest, AUsedButtonRefillsOverItsDurationAndIgnoresUseMeanwhile) {
    testsupport::HeadlessWorld headless;
    platform::GameObject& object = headless.world().CreateObject("Button");
    auto& image = object.AddComponent<platform::ui::Image>();
    auto& button = object.AddComponent<CountDownBtnCtrl>();
    button.mDuration = 2.0f;
    button.ResetCounter();
    ASSERT_TRUE(button.IsReady());
    button.StartCounter();
    EXPECT_FALSE(button.IsReady());
    EXPECT_EQ(image.FillAmount(), 0.0f);
    headless.StepSeconds(1.0f);
    // One second of a two-second duration gives 1 / 2 = 0.5. The tolerance absorbs the length of a
    // frame.
    EXPECT_NEAR(image.FillAmount(), 0.5f, 0.02f);
    button.StartCounter();  // cooling down: nothing happens
    EXPECT_NEAR(button.mCounter, 1.0f, 0.02f);
    // Together with the first second this makes 2.05 s, just past the duration. Had the second
    // StartCounter restarted the count, about 0.95 s would still be left.
    headless.StepSeconds(1.05f);
    EXPECT_TRUE(button.IsReady());
    EXPECT_EQ(image.FillAmount(), 1.0f);
    button.StartCounter();
    // A reset in the middle of a cooldown makes the button ready at once, without waiting for time
    // to pass.
    button.ResetCounter();
    EXPECT_TRUE(button.IsReady());
    EXPECT_EQ(image.FillAmount(), 1.0f);
}

class SkillsTest : public CampaignTest {
  protected:
    /// A started battle 3 with the chosen commander; enemy units stand as dummies where a test puts them.
    void StartWithHero(int hero) {
        // The hero is set before the battle opens, as the skill buttons on show depend on it: 0
        // brings the knight's, 1 is used for the mage's and -1 stands for no commander.
        playerProfile::PlayerProfile::Instance().mCurrentHero = hero;
        OpenBattle(3);
        Play().StartBattle();
        StepSeconds(1.0f);
    }
    // The cooldown component sits on the first child of a skill's group object, not on the group
    // itself, so that child must stay first.
    CountDownBtnCtrl& SkillButton(const platform::Ref<platform::GameObject>& group) {
        return *group->GetTransform().GetChild(0)->GetGameObject().GetComponent<CountDownBtnCtrl>();
    }
    /// An enemy dummy with plenty of hit points and no defence at a point of the field.
    CharactorBehavior& Dummy(platform::Vector3 at) {
        // Freezing keeps the unit at its distance from the cast point. Zero defence lets the raw
        // damage show in full, and 100000 hit points keep it alive through the strikes.
        CharactorBehavior* unit = mField.Spawn(100, 1, at);
        testsupport::BattleField::Freeze(*unit);
        unit->mHP = 100000;
        unit->mDef = 0;
        return *unit;
    }
};

TEST_F(SkillsTest, TheAttackSpeedBoostRunsFourSecondsAndCannotBeStackedWhileItRuns) {
    StartWithHero(-1);
    Play().UnlockTroopSpdSkill();
    CountDownBtnCtrl& button = *Play().mRightPanelBtn_02;
    Play().ActiveATKSPDBoot();
    ASSERT_TRUE(Play().mIsActiveAtkSpd);
    for (CharactorBehavior* unit : Units(CELL)) EXPECT_TRUE(unit->mIsActiveATKSPD);
    EXPECT_FALSE(button.IsReady());
    StepSeconds(2.0f);
    // Refilled, yet pressed again while the boost runs: nothing, and it still ends 4 s after the first.
    button.ResetCounter();
    Play().ActiveATKSPDBoot();
    // The ignored press must not start the cooldown either, so the button stays as the reset left
    // it.
    EXPECT_TRUE(button.IsReady());
    // 2.0 + 2.1 = 4.1 s after the first press. If the second press had restarted the boost, it
    // would last until 6 s and still be active here.
    StepSeconds(2.1f);
    EXPECT_FALSE(Play().mIsActiveAtkSpd);
    for (CharactorBehavior* unit : Units(CELL)) EXPECT_FALSE(unit->mIsActiveATKSPD);
}

TEST_F(SkillsTest, UnitsMadeDuringTheAttackSpeedBoostGetIt) {
    StartWithHero(-1);
    Play().ActiveATKSPDBoot();
    Play().ActiveSpawnSpd();
    StepSeconds(3.0f);  // the portal's first timed spawn, at double speed
    const std::vector<CharactorBehavior*> units = Units(CELL);
    // Makes sure there are more than five units before the last one is taken as the newest, which
    // relies on Units listing them in order of creation.
    ASSERT_GT(units.size(), 5u);
    EXPECT_TRUE(units.back()->mIsActiveATKSPD);
}

TEST_F(SkillsTest, TheSpawnSpeedBoostDoublesTheUnlockedPortalsForFiveSeconds) {
    StartWithHero(-1);
    Play().ActiveSpawnSpd();
    // Portal 0 takes the boost while portal 1 stays at 0, so the boost must not be given to the
    // whole list of portals.
    EXPECT_EQ(PlayerPortals()[0]->mSpawBoot, 1.0f);
    EXPECT_EQ(PlayerPortals()[1]->mSpawBoot, 0.0f);
    EXPECT_FALSE(Play().mRightPanelBtn_01->IsReady());
    StepSeconds(5.1f);
    EXPECT_EQ(PlayerPortals()[0]->mSpawBoot, 0.0f);
}

TEST_F(SkillsTest, TheKnightCallsFourTroopsPerPortalAndShieldsTheArmy) {
    StartWithHero(0);
    ASSERT_TRUE(Play().mKnightSkill_01->ActiveSelf());
    EXPECT_FALSE(Play().mMageSkillLighning->ActiveSelf());
    const std::size_t before = Units(CELL).size();
    Play().OnUseKnightSkill(1);
    StepSeconds(0.5f);
    // Exactly four more units means that a single portal answered the call. The wait has to stay
    // short, because a timed spawn would also raise the count.
    EXPECT_EQ(Units(CELL).size(), before + 4);
    EXPECT_FALSE(SkillButton(Play().mKnightSkill_01).IsReady());
    // The second skill works right after the first, so the two cooldowns are separate.
    Play().OnUseKnightSkill(2);
    for (CharactorBehavior* unit : Units(CELL)) EXPECT_TRUE(unit->mIsActiveIgnoreDame);
    // Used again while cooling down: nothing.
    Play().OnUseKnightSkill(1);
    StepSeconds(0.5f);
    EXPECT_EQ(Units(CELL).size(), before + 4);
}

TEST_F(SkillsTest, WithNoCommanderTheKnightSkillsAreHidden) {
    StartWithHero(-1);
    EXPECT_FALSE(Play().mKnightSkill_01->ActiveSelf());
    EXPECT_FALSE(Play().mKnightSkill_02->ActiveSelf());
    EXPECT_FALSE(Play().mMageSkillLighning->ActiveSelf());
}

TEST_F(SkillsTest, LightningStrikesFourTimesWithinItsRange) {
    StartWithHero(1);
    KillUnits(VIRUS);
    CharactorBehavior& inside = Dummy({2, 0, 40});
    // The cast lands at x 0, z 40, which puts the dummies 2 and 12 units away along x. The range
    // has to lie between these two distances for the test to mean anything.
    CharactorBehavior& outside = Dummy({12, 0, 40});
    const float range = Play().mMageLightningVFX->GetComponent<VFXRangeTest>()->range;
    ASSERT_LT(2.0f, range);
    Play().OnChooseMageSkill(1);
    ASSERT_EQ(Play().mMageSkillChoosen, 1);
    Play().OnUseMageSkill(0, 1.14f, 40);
    EXPECT_EQ(Play().mMageSkillChoosen, 0);
    EXPECT_FALSE(SkillButton(Play().mMageSkillLighning).IsReady());
    // All four strikes must have landed within 2.1 s, as the total damage is compared exactly.
    StepSeconds(2.1f);
    EXPECT_EQ(inside.mHP, 100000 - 4 * GamePlay::LIGHTNING_DAME);
    EXPECT_EQ(outside.mHP, 100000);
}

TEST_F(SkillsTest, EachBoltOfTheLightningIsSeenLandingOnTheFrameItStrikes) {
    StartWithHero(1);
    KillUnits(VIRUS);
    CharactorBehavior& inside = Dummy({2, 0, 40});
    auto* storm = Play().mMageLightningVFX->GetComponentInChildren<platform::ParticleEffect>(true);
    ASSERT_NE(storm, nullptr);
    EXPECT_EQ(storm->Kind(), "lightning");
    EXPECT_EQ(storm->Pulses(), GamePlay::LIGHTNING_STRIKES);
    EXPECT_FLOAT_EQ(storm->Size(), Play().mMageLightningVFX->GetComponent<VFXRangeTest>()->range)
        << "the area drawn is the area struck";
    Play().OnChooseMageSkill(1);
    Play().OnUseMageSkill(0, 1.14f, 40);
    for (int frame = 1; frame <= 140; ++frame) {
        mField.StepFrames(1);
        // Works back from lost hit points to the number of strikes. After two strikes, for
        // example, the loss is 2 * LIGHTNING_DAME and the quotient is 2. This holds only because
        // the dummy has no defence and other enemies' targets do not matter to it.
        const int blows = (100000 - inside.mHP) / GamePlay::LIGHTNING_DAME;
        ASSERT_EQ(storm->PulsesLanded(), blows) << "frame " << frame;
    }
    // Without this the loop could pass with no strike at all, since 0 pulses would match 0 blows.
    EXPECT_EQ(storm->PulsesLanded(), GamePlay::LIGHTNING_STRIKES);
}

TEST_F(SkillsTest, FrostHurtsMoreTowardsItsEdgeAndSlows) {
    StartWithHero(1);
    KillUnits(VIRUS);
    platform::GameObject& effect = *Play().mMageFrozenVFX;
    // The range is pinned to 6 so that the dummy, 3 units from the cast point, stands halfway to
    // the edge, where the expected loss is 1500.
    effect.GetComponent<VFXRangeTest>()->range = 6.0f;
    CharactorBehavior& unit = Dummy({3, 0, 40});
    Play().OnChooseMageSkill(2);
    Play().OnUseMageSkill(0, 0, 40);
    StepSeconds(1.0f);
    EXPECT_EQ(unit.mHP, 100000 - 1500);
    EXPECT_TRUE(unit.mIsFrozenActive);
}

TEST_F(SkillsTest, AMageSkillReleasedOverItsOwnButtonIsCancelled) {
    StartWithHero(1);
    auto* rect = Play()
                     .mMageSkillLighning->GetTransform()
                     .GetChild(0)
                     ->GetGameObject()
                     .GetComponent<platform::ui::RectTransform>();
    // The button's rectangle is worked out for the current screen size, so the release point is on
    // the button whatever the layout.
    const platform::ui::UiRect onScreen = rect->ScreenRect(platform::Screen::Size());
    Play().OnChooseMageSkill(1);
    ASSERT_TRUE(Play().mSkillTargetObj->ActiveSelf());
    Play().ReleaseMageSkill(onScreen.Center());
    EXPECT_EQ(Play().mMageSkillChoosen, 0);
    EXPECT_FALSE(Play().mSkillTargetObj->ActiveSelf());
    // A cancelled skill must cost nothing: the choice is cleared, the target marker is hidden and
    // the cooldown has not begun.
    EXPECT_TRUE(SkillButton(Play().mMageSkillLighning).IsReady());
}

TEST_F(SkillsTest, AReleaseThatHitsNoGroundCastsNothing) {
    StartWithHero(1);
    // A camera looking straight ahead: the upper half of the screen sees only sky.
    platform::GameObject* camera = World().Find("Main Camera");
    camera->GetTransform().SetRotation(platform::Quaternion::Euler(0, 0, 0));
    Play().OnChooseMageSkill(2);
    // Screen y grows downwards, so 100 lies in the upper half, where the view ray meets no ground.
    Play().ReleaseMageSkill({270.0f, 100.0f});
    EXPECT_EQ(Play().mMageSkillChoosen, 0);
    EXPECT_TRUE(SkillButton(Play().mMageSkillFrozen).IsReady());
    // The failed release cleared the choice, so the skill has to be chosen again. The release at y
    // 900 then hits the ground and starts the cooldown, which shows that the first one failed for
    // want of ground alone.
    Play().OnChooseMageSkill(2);
    Play().ReleaseMageSkill({270.0f, 900.0f});
    EXPECT_FALSE(SkillButton(Play().mMageSkillFrozen).IsReady());
}

}  // namespace
}  // namespace campaigntest
