// Tweens: exact ends, easing curves, completion calls, delays, killing, destroyed targets and pauses.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "support/HeadlessWorld.h"

namespace {

using platform::Ease;
using platform::GameObject;
using platform::Tween;
using platform::Vector3;

// Owns a headless world whose frames the tests step by hand. A frame lasts a sixtieth of a second,
// so a tween of 0.5 s ends in its 30th frame, and the frame counts in these tests follow from
// that.
class TweenTest : public testing::Test {
  protected:
    GameObject& MakeObject(Vector3 position = {}) {
        GameObject& o = world.CreateObject("Thing");
        o.GetTransform().SetPosition(position);
        return o;
    }

    testsupport::HeadlessWorld headless;
    platform::World& world = headless.world();
};

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndHaveTheirShapeHalfWay) {
    struct Case {
        Ease ease;
        float half;  // eased fraction at t = 0.5
    };
    // The values follow from the formulas: InQuad gives 0.5 × 0.5 = 0.25, and OutQuad mirrors it
    // to 0.75. The Back curves leave the range 0 to 1, and InBack is 1 minus OutBack, here 1 -
    // 1.0876975.
    const Case cases[] = {
        {Ease::Linear, 0.5f},         {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},
        {Ease::InCubic, 0.125f},      {Ease::OutCubic, 0.875f},    {Ease::InOutSine, 0.5f},
        {Ease::InSine, 0.2928932f},   {Ease::OutBack, 1.0876975f}, {Ease::InBack, -0.0876975f},
        {Ease::OutBounce, 0.765625f}, {Ease::InOutQuad, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(platform::EaseValue(c.ease, 0.5f), c.half, 1e-5f);
    }
    // Walks the enum by number, so it covers the curves only while Linear is first, Flash is last
    // and the values between have no gaps. The comparison is exact because a tween has to land on
    // its end value without a rounding error.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::Flash); ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(platform::EaseValue(static_cast<Ease>(e), 0.0f), 0.0f);
        EXPECT_EQ(platform::EaseValue(static_cast<Ease>(e), 1.0f), 1.0f);
    }
}

TEST(EaseTest, NamesAsDataWritesThem) {
    EXPECT_EQ(platform::ParseEase("OutBack"), Ease::OutBack);
    EXPECT_EQ(platform::ParseEase("InOutSine"), Ease::InOutSine);
    EXPECT_EQ(platform::ParseEase("Linear"), Ease::Linear);
    EXPECT_EQ(platform::ParseEase("Flash"), Ease::Flash);
    // Names are case-sensitive, and an unknown one gives an empty result instead of a default
    // curve.
    EXPECT_EQ(platform::ParseEase("outback"), std::nullopt);
}

TEST_F(TweenTest, EachChannelReachesItsTargetExactlyAtTheEndAndCompletesOnce) {
    // The parent starts away from the origin and moves while the child is tweened, so the child's
    // local target has to hold regardless of the parent's position.
    GameObject& parent = MakeObject({10, 0, 0});
    GameObject& child = world.CreateObject("Child", &parent);
    int moved = 0;
    int local = 0;
    int scaled = 0;
    Tween::MoveTo(parent, {1.25f, 2.5f, -3.75f}, 0.5f, Ease::OutBack).OnComplete([&] { ++moved; });
    Tween::LocalMoveTo(child, {0.3f, 0.0f, 0.7f}, 0.5f, Ease::InOutSine).OnComplete([&] { ++local; });
    Tween::ScaleTo(child, {0.4f, 0.4f, 1.0f}, 0.5f, Ease::OutElastic).OnComplete([&] { ++scaled; });

    // One frame short of the end: nothing may have completed yet, and the parent must not be on
    // its target.
    headless.StepFrames(29);
    EXPECT_EQ(moved + local + scaled, 0);
    EXPECT_NE(parent.GetTransform().Position(), (Vector3{1.25f, 2.5f, -3.75f}));

    headless.StepFrames(1);
    // Exact equality needs the last frame to set the target itself; a value interpolated from
    // start and difference could be off in the last bit.
    EXPECT_EQ(parent.GetTransform().Position(), (Vector3{1.25f, 2.5f, -3.75f}));
    EXPECT_EQ(child.GetTransform().LocalPosition(), (Vector3{0.3f, 0.0f, 0.7f}));
    EXPECT_EQ(child.GetTransform().LocalScale(), (Vector3{0.4f, 0.4f, 1.0f}));
    // Another 30 frames would reveal a completion that fires again.
    headless.StepFrames(30);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(local, 1);
    EXPECT_EQ(scaled, 1);
    EXPECT_FALSE(Tween::IsTweening(parent));
}

TEST_F(TweenTest, AValueTweenFollowsItsCurveAndEndsOnItsEndValue) {
    for (const Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutBack}) {
        SCOPED_TRACE(static_cast<int>(ease));
        std::vector<float> seen;
        Tween::Value(
            100.0f, 200.0f, 0.5f, [&](float v) { seen.push_back(v); }, ease);
        headless.StepFrames(15);
        ASSERT_EQ(seen.size(), 15u);
        // Fifteen of 30 frames is t = 0.5, so Linear gives 150, InQuad 125 and OutBack about
        // 208.77, beyond the end value.
        EXPECT_NEAR(seen.back(), 100.0f + 100.0f * platform::EaseValue(ease, 0.5f), 1e-3f);
        headless.StepFrames(20);
        // Of the 20 frames stepped after the half-way point, 15 belong to the tween, so the setter
        // is called once a frame, 30 times in all. The lambda refers to seen, which must outlive
        // the tween.
        ASSERT_EQ(seen.size(), 30u) << "no calls after the end";
        EXPECT_EQ(seen.back(), 200.0f);
    }
}

TEST_F(TweenTest, ADelayedMoveStartsFromWhereItsTargetIsWhenTheDelayEnds) {
    GameObject& thing = MakeObject({0, 0, 0});
    // The delay takes 30 frames and the move another 30. The start position is read when the delay
    // ends, not when the tween is made, so the change to x = 5 below counts.
    Tween::MoveTo(thing, {10, 0, 0}, 0.5f, Ease::Linear).SetDelay(0.5f);
    headless.StepFrames(10);
    thing.GetTransform().SetPosition({5, 0, 0});  // moved by someone else during the delay
    headless.StepFrames(20);
    EXPECT_EQ(thing.GetTransform().Position(), (Vector3{5, 0, 0})) << "still waiting";

    headless.StepFrames(15);
    EXPECT_NEAR(thing.GetTransform().Position().x, 7.5f, 1e-3f) << "half-way from 5 to 10";
    headless.StepFrames(15);
    EXPECT_EQ(thing.GetTransform().Position(), (Vector3{10, 0, 0}));
}

TEST_F(TweenTest, KillingByTargetStopsOnlyThatObjectsTweensWithoutCompletion) {
    GameObject& a = MakeObject();
    GameObject& b = MakeObject();
    int completions = 0;
    Tween::MoveTo(a, {10, 0, 0}, 1.0f, Ease::Linear).OnComplete([&] { ++completions; });
    Tween::ScaleTo(a, {2, 2, 2}, 1.0f, Ease::Linear).OnComplete([&] { ++completions; });
    // A value tween has no object of its own. SetTarget ties it to a, which makes it the third
    // tween in the count that KillTweensOf returns.
    Tween::Value(
        0.0f, 1.0f, 1.0f, [](float) {}, Ease::Linear)
        .SetTarget(a)
        .OnComplete([&] { ++completions; });
    Tween::MoveTo(b, {10, 0, 0}, 1.0f, Ease::Linear).OnComplete([&] { ++completions; });
    headless.StepFrames(30);

    EXPECT_EQ(Tween::KillTweensOf(a), 3);
    const Vector3 stoppedAt = a.GetTransform().Position();
    // With the 30 frames before, b has had 90, more than the 60 its tween needs, so its completion
    // is the one counted.
    headless.StepFrames(60);
    EXPECT_EQ(a.GetTransform().Position(), stoppedAt);
    EXPECT_EQ(b.GetTransform().Position(), (Vector3{10, 0, 0}));
    EXPECT_EQ(completions, 1) << "only b's tween completed";
}

TEST_F(TweenTest, KillByIdCanJumpToTheEndAndComplete) {
    GameObject& thing = MakeObject();
    int completions = 0;
    auto quiet = Tween::MoveTo(thing, {4, 0, 0}, 1.0f, Ease::Linear).OnComplete([&] { ++completions; });
    headless.StepFrames(10);
    // Killing without the jump leaves the object part of the way along and skips the completion,
    // so the count stays at zero.
    EXPECT_TRUE(Tween::Kill(quiet.Id()));
    EXPECT_FALSE(quiet.IsActive());
    EXPECT_EQ(completions, 0);

    auto finished = Tween::MoveTo(thing, {8, 0, 0}, 1.0f, Ease::Linear).OnComplete([&] { ++completions; });
    headless.StepFrames(10);
    // Passing true puts the object on its target at once, after 10 of 60 frames, and runs the
    // completion. A second kill finds nothing to end and returns false.
    EXPECT_TRUE(finished.Kill(true));
    EXPECT_EQ(thing.GetTransform().Position(), (Vector3{8, 0, 0}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(finished.Kill(true)) << "a tween ends once";
}

TEST_F(TweenTest, ATweenOfADestroyedObjectStopsSilently) {
    GameObject& thing = MakeObject();
    int completions = 0;
    int calls = 0;
    Tween::MoveTo(thing, {10, 0, 0}, 0.5f, Ease::OutQuad).OnComplete([&] { ++completions; });
    Tween::Value(
        0.0f, 1.0f, 0.5f, [&](float) { ++calls; }, Ease::Linear)
        .SetTarget(thing)
        .OnComplete([&] { ++completions; });
    headless.StepFrames(5);
    world.Destroy(thing);
    // This frame lets the destruction take effect before the count is taken, so the test does not
    // depend on whether the setter still runs during it.
    headless.StepFrames(1);
    const int callsAtDestruction = calls;

    headless.StepFrames(60);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(calls, callsAtDestruction);
    // Finished and dropped tweens must not stay behind in the tweener.
    EXPECT_EQ(world.System<platform::Tweener>().ActiveCount(), 0u);
}

TEST_F(TweenTest, StoppedGameTimeFreezesScaledTweensButNotUnscaledOnes) {
    GameObject& field = MakeObject();
    GameObject& menu = MakeObject();
    Tween::MoveTo(field, {10, 0, 0}, 0.5f, Ease::Linear);
    bool menuDone = false;
    Tween::MoveTo(menu, {10, 0, 0}, 0.5f, Ease::Linear).SetUnscaled().OnComplete([&] { menuDone = true; });

    world.GetTime().SetTimeScale(0.0f);
    headless.StepFrames(30);
    EXPECT_EQ(field.GetTransform().Position(), (Vector3{0, 0, 0}));
    EXPECT_EQ(menu.GetTransform().Position(), (Vector3{10, 0, 0}));
    EXPECT_TRUE(menuDone);

    world.GetTime().SetTimeScale(1.0f);
    // The field's tween needs its full 30 frames from here, as no time was saved up during the
    // stop.
    headless.StepFrames(30);
    EXPECT_EQ(field.GetTransform().Position(), (Vector3{10, 0, 0}));
}

TEST_F(TweenTest, ACompletionCanStartTheNextTween) {
    GameObject& line = MakeObject();
    line.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    std::vector<long long> endFrames;
    // 0.15 s is 9 frames. The second tween is created inside the first one's completion in frame 9
    // and ends in frame 18, so the handover costs no extra frame. The tweener has to cope with a
    // tween being added while it is running a completion.
    Tween::ScaleTo(line, {1, 1, 1}, 0.15f, Ease::OutBack).OnComplete([&] {
        endFrames.push_back(world.GetTime().FrameCount());
        Tween::ScaleTo(line, {2, 2, 2}, 0.15f, Ease::OutBack).OnComplete([&] {
            endFrames.push_back(world.GetTime().FrameCount());
        });
    });
    headless.StepFrames(30);
    EXPECT_EQ(endFrames, (std::vector<long long>{9, 18}));
    EXPECT_EQ(line.GetTransform().LocalScale(), (Vector3{2, 2, 2}));
}

}  // namespace
