// Delayed calls and routines on game time: ordering, cancellation, pauses, nesting, ownership.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "support/HeadlessWorld.h"

namespace {

using platform::Component;
using platform::Routine;

// Writes what happens to it into mLog, mostly with the frame number, so that a test can compare
// order and timing as plain strings. Its routines are member coroutines that use the probe after
// each wait, so they must not be resumed once it is destroyed.
class Probe : public Component {
  public:
    std::vector<std::string> mLog;
    void Step() { mLog.push_back("step@" + std::to_string(GetWorld().GetTime().FrameCount())); }

    Routine Waits(float seconds) {
        mLog.push_back("begin");
        co_await platform::WaitForSeconds{seconds};
        mLog.push_back("after " + std::to_string(GetWorld().GetTime().FrameCount()));
    }
    // Waits twice, so one run shows both resume points: before the updates of the next frame, and
    // after LateUpdate of that same frame.
    Routine Frames() {
        co_await platform::NextFrame{};
        mLog.push_back("next@" + std::to_string(GetWorld().GetTime().FrameCount()));
        co_await platform::EndOfFrame{};
        mLog.push_back("eof@" + std::to_string(GetWorld().GetTime().FrameCount()));
    }
    Routine Child() {
        co_await platform::WaitForSeconds{0.5f};
        mLog.push_back("child done");
    }
    Routine Parent() {
        mLog.push_back("parent start");
        // The parent stays suspended until the child has run to its end, including the child's own
        // wait.
        co_await Child();
        mLog.push_back("parent done");
    }
    Routine RealDelay() {
        co_await platform::Delay{250};
        mLog.push_back("delay done");
    }
    void LateUpdate() override {
        if (mMarkLate) mLog.push_back("late@" + std::to_string(GetWorld().GetTime().FrameCount()));
    }
    // Off by default, because a late entry in each frame would upset the tests that compare the
    // whole log.
    bool mMarkLate = false;
};

class SchedulerTest : public testing::Test {
  protected:
    testsupport::HeadlessWorld mHeadless;
    // Members are initialised in the order they are declared: the headless world first, then the
    // reference to its world, then the probe created in it. Reordering them would use a world that
    // does not exist yet.
    platform::World& world = mHeadless.world();
    Probe& probe = world.CreateObject("Probe").AddComponent<Probe>();
};

TEST_F(SchedulerTest, InvokeRunsAfterItsDelayInGameTime) {
    probe.Invoke(&Probe::Step, 0.5f);
    // At 60 frames a second 0.45 s is 27 frames, short of the 30 that 0.5 s needs. The next 0.1 s
    // passes frame 30, which is the number logged.
    world.StepSeconds(0.45f);
    EXPECT_TRUE(probe.mLog.empty());
    world.StepSeconds(0.1f);
    ASSERT_EQ(probe.mLog.size(), 1u);
    EXPECT_EQ(probe.mLog[0], "step@30");
}

TEST_F(SchedulerTest, CallsFallDueInOrderOfTheirDueTimeThenRequestOrder) {
    std::vector<int> order;
    // The latest call is requested first, so request order alone would give 3, 1, 2. The two calls
    // at 0.1 s check the tie.
    probe.Invoke([&] { order.push_back(3); }, 0.3f);
    probe.Invoke([&] { order.push_back(1); }, 0.1f);
    probe.Invoke([&] { order.push_back(2); }, 0.1f);
    world.StepSeconds(1.0f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(SchedulerTest, CancelInvokeStopsOnlyThatComponentsCalls) {
    Probe& other = world.CreateObject("Other").AddComponent<Probe>();
    probe.Invoke(&Probe::Step, 0.2f);
    other.Invoke(&Probe::Step, 0.2f);
    EXPECT_TRUE(probe.IsInvoking());
    probe.CancelInvoke();
    EXPECT_FALSE(probe.IsInvoking());
    world.StepSeconds(0.5f);
    EXPECT_TRUE(probe.mLog.empty());
    EXPECT_EQ(other.mLog.size(), 1u);
}

TEST_F(SchedulerTest, RepeatingCallsKeepTheirRhythm) {
    int calls = 0;
    probe.InvokeRepeating([&] { ++calls; }, 0.0f, 1.0f);
    // Stopping half-way between two calls keeps rounding of the summed frame times from deciding
    // the count.
    world.StepSeconds(3.5f);
    EXPECT_EQ(calls, 4);  // at 0, 1, 2 and 3 s
}

TEST_F(SchedulerTest, TimeScaleZeroFreezesGameTimeButNotRealDelays) {
    probe.Invoke(&Probe::Step, 0.1f);
    probe.StartCoroutine(probe.Waits(0.1f));
    probe.StartCoroutine(probe.RealDelay());
    world.GetTime().SetTimeScale(0.0f);
    world.StepSeconds(2.0f);
    // "begin" appears although game time stands still, because a routine runs to its first wait as
    // soon as it is started. The call and the scaled wait stay pending.
    EXPECT_EQ(probe.mLog, (std::vector<std::string>{"begin", "delay done"}));
    world.GetTime().SetTimeScale(1.0f);
    world.StepSeconds(0.2f);
    ASSERT_EQ(probe.mLog.size(), 4u);
    // rfind from position 0 is a prefix test, so the frame number does not matter here. With equal
    // delays the call comes before the routine.
    EXPECT_EQ(probe.mLog[2].rfind("step@", 0), 0u);
    EXPECT_EQ(probe.mLog[3].rfind("after", 0), 0u);
}

TEST_F(SchedulerTest, DoubleTimeScaleHalvesTheWait) {
    world.GetTime().SetTimeScale(2.0f);
    probe.StartCoroutine(probe.Waits(1.0f));
    // At double scale 0.45 s of stepping is 0.9 s of game time, still under the 1 s wait; the next
    // 0.1 s brings it to 1.1 s.
    world.StepSeconds(0.45f);
    EXPECT_EQ(probe.mLog.size(), 1u);
    world.StepSeconds(0.1f);
    EXPECT_EQ(probe.mLog.size(), 2u);
}

TEST_F(SchedulerTest, RoutinesRunToTheirFirstWaitAtOnceAndResumeNextFrameOrAtEndOfFrame) {
    probe.mMarkLate = true;
    probe.StartCoroutine(probe.Frames());
    EXPECT_TRUE(probe.mLog.empty());
    world.Step();  // frame 1: the routine resumes before updates, then waits for this frame's end
    EXPECT_EQ(probe.mLog, (std::vector<std::string>{"next@1", "late@1", "eof@1"}));
}

TEST_F(SchedulerTest, AwaitingAnotherRoutineWaitsForItsEnd) {
    probe.StartCoroutine(probe.Parent());
    world.StepSeconds(0.45f);
    EXPECT_EQ(probe.mLog, (std::vector<std::string>{"parent start"}));
    world.StepSeconds(0.1f);
    EXPECT_EQ(probe.mLog, (std::vector<std::string>{"parent start", "child done", "parent done"}));
    EXPECT_EQ(world.GetScheduler().RunningCount(), 0u);
}

TEST_F(SchedulerTest, RoutinesAndCallsStopWithTheirComponent) {
    Probe& doomed = world.CreateObject("Doomed").AddComponent<Probe>();
    doomed.StartCoroutine(doomed.Waits(1.0f));
    doomed.Invoke(&Probe::Step, 1.0f);
    world.Destroy(doomed.GetGameObject());
    world.StepSeconds(2.0f);  // would crash or log if the routine touched the destroyed probe
    EXPECT_EQ(world.GetScheduler().RunningCount(), 0u);
}

TEST_F(SchedulerTest, DeactivatingAnObjectStopsItsRoutinesButNotItsCalls) {
    probe.StartCoroutine(probe.Waits(0.2f));
    probe.Invoke(&Probe::Step, 0.2f);
    // The log ends up with "begin" and the step but no "after": the routine is dropped while
    // inactive, and the call still falls due.
    probe.GetGameObject().SetActive(false);
    world.StepSeconds(0.5f);
    ASSERT_EQ(probe.mLog.size(), 2u);
    EXPECT_EQ(probe.mLog[0], "begin");
    EXPECT_EQ(probe.mLog[1].rfind("step@", 0), 0u);
}

TEST_F(SchedulerTest, StopCoroutineEndsOneRoutine) {
    // The two routines are identical, so only the returned handle tells them apart. Both log
    // "begin" on starting, and one is left to log "after".
    const auto first = probe.StartCoroutine(probe.Waits(0.2f));
    probe.StartCoroutine(probe.Waits(0.2f));
    probe.StopCoroutine(first);
    world.StepSeconds(0.5f);
    EXPECT_EQ(std::count(probe.mLog.begin(), probe.mLog.end(), "begin"), 2);
    EXPECT_EQ(std::count_if(probe.mLog.begin(), probe.mLog.end(),
                            [](const std::string& s) { return s.rfind("after", 0) == 0; }),
              1);
}

TEST_F(SchedulerTest, DelayedDestroyHappensAfterItsDelay) {
    // The Ref turns false once its object is destroyed, which a plain pointer or reference could
    // not show.
    platform::Ref<platform::GameObject> unit(&world.CreateObject("Unit"));
    world.Destroy(*unit, 1.6f);
    world.StepSeconds(1.55f);
    EXPECT_TRUE(unit);
    world.StepSeconds(0.1f);
    EXPECT_FALSE(unit);
}

}  // namespace
