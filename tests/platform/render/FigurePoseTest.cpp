// Poses from animator states: the run, the attack's three beats, the hit flash, the fall, the jump.
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/render/FigurePose.h"
#include "support/HeadlessWorld.h"

namespace {

using platform::render::Action;
using platform::render::FigurePose;
using platform::render::PoseFor;

// Checks how an animator's state and time become the numbers a figure is drawn with. ActionOfState
// turns a state name into an Action, and PoseFor turns that action, the phase through its clip and
// the seconds spent in it into a pose. PoseOf does both for a live animator. The clip names
// include two attacks that share one action, and a name without a mapping, "Dance", falls back to
// Idle.
TEST(FigurePose, StateNamesMapToActions) {
    const struct {
        const char* state;
        Action action;
    } cases[] = {{"Idle", Action::Idle},       {"Run", Action::Run},      {"Atk1", Action::Attack},
                 {"Atk2", Action::Attack},     {"TakeDame", Action::Hit}, {"Die", Action::Die},
                 {"Victory", Action::Victory}, {"Def", Action::Defend},   {"Dance", Action::Idle}};
    for (const auto& c : cases) EXPECT_EQ(platform::render::ActionOfState(c.state), c.action) << c.state;
}

// The swing runs from 0 back to -1 at phase 0.35, forward to 1 at 0.55 and home to 0 at the end.
// The blow itself takes a fifth of the clip, and the value at 0.8 lies on the way back.
TEST(FigurePose, AttackWindsUpStrikesAndFollowsThrough) {
    const FigurePose start = PoseFor(Action::Attack, 0.0f, 0.0f, 0.0f);
    const FigurePose woundUp = PoseFor(Action::Attack, 0.35f, 0.0f, 0.0f);
    const FigurePose struck = PoseFor(Action::Attack, 0.55f, 0.0f, 0.0f);
    const FigurePose after = PoseFor(Action::Attack, 0.8f, 0.0f, 0.0f);
    const FigurePose end = PoseFor(Action::Attack, 1.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(start.swing, 0.0f);
    EXPECT_FLOAT_EQ(woundUp.swing, -1.0f);
    EXPECT_FLOAT_EQ(struck.swing, 1.0f);
    EXPECT_GT(after.swing, 0.0f);
    EXPECT_LT(after.swing, 1.0f);
    EXPECT_FLOAT_EQ(end.swing, 0.0f);
}

TEST(FigurePose, HitFlashesForATenthOfASecondAndTheDeadFallThenFade) {
    // The second number is the phase and the third the seconds. At 0.05 seconds the flash is on,
    // at 0.15 it is over, with most of the clip still to come.
    EXPECT_EQ(PoseFor(Action::Hit, 0.1f, 0.05f, 0.0f).flash, 1.0f);
    EXPECT_EQ(PoseFor(Action::Hit, 0.3f, 0.15f, 0.0f).flash, 0.0f);
    const FigurePose falling = PoseFor(Action::Die, 0.2f, 0.32f, 0.0f);
    EXPECT_GT(falling.fall, 0.0f);
    EXPECT_EQ(falling.alpha, 1.0f);
    // Falling and fading end together at phase 1, so the figure is already invisible when its clip
    // runs out.
    const FigurePose gone = PoseFor(Action::Die, 1.0f, 1.6f, 0.0f);
    EXPECT_EQ(gone.fall, 1.0f);
    EXPECT_EQ(gone.alpha, 0.0f);
}

TEST(FigurePose, RunBobsVictoryJumpsWithTheWeaponUpDefenceGuards) {
    const FigurePose stride = PoseFor(Action::Run, 0.25f, 0.0f, 0.0f);
    // A quarter of the way through the run cycle the legs are at their widest.
    EXPECT_NEAR(stride.stride, 1.0f, 1e-5f);
    EXPECT_GT(stride.bob, 0.0f);
    const FigurePose jump = PoseFor(Action::Victory, 0.5f, 0.0f, 0.0f);
    EXPECT_GT(jump.bob, 0.2f);
    EXPECT_EQ(jump.raise, 1.0f);
    EXPECT_EQ(PoseFor(Action::Defend, 0.5f, 0.0f, 0.0f).guard, 1.0f);
}

TEST(FigurePose, ReadsTheAnimatorsStateAndTime) {
    testsupport::HeadlessWorld h;
    std::string error;
    const auto controller = platform::AnimatorController::Parse(
        R"({"defaultState": "Idle", "states": [{"name": "Idle", "length": 1, "loop": true},
            {"name": "Atk1", "length": 1.0, "exit": "Idle"}]})",
        "PoseTest", &error);
    ASSERT_TRUE(controller) << error;
    auto& animator = h.world().CreateObject("Unit").AddComponent<platform::Animator>();
    animator.SetController(controller);
    animator.Play("Atk1");
    // The clip lasts one second, so 0.35 seconds is also phase 0.35, where the swing is at its
    // furthest back. The check below leaves room for fixed steps that do not land exactly there.
    h.StepSeconds(0.35f);
    const FigurePose pose = platform::render::PoseOf(&animator, 0.0f);
    EXPECT_EQ(pose.action, Action::Attack);
    EXPECT_LT(pose.swing, -0.8f) << "a third of the clip in, the weapon is drawn back";
    // A figure without an animator is allowed and simply stands idle.
    EXPECT_EQ(platform::render::PoseOf(nullptr, 0.0f).action, Action::Idle);
}

}  // namespace
