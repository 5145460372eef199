// The animator: triggers and conditions, one-shot clips and their speed, hooks, events, pauses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/World.h"
#include "support/HeadlessWorld.h"

namespace {

using platform::AnimationEventReceiver;
using platform::Animator;
using platform::AnimatorController;
using platform::AnimatorStateInfo;
using platform::GameObject;
using platform::StateHook;

/// A small unit: idle and run loop, the attack plays at "AtkSpd", a hit reaction and a death that holds.
constexpr const char* UNIT = R"({
  "states": [
    {"name": "Idle", "length": 1.0, "loop": true},
    {"name": "Run", "length": 0.5, "loop": true},
    {"name": "Atk1", "length": 1.0, "speedParameter": "AtkSpd"},
    {"name": "TakeDame", "length": 0.5},
    {"name": "Die", "length": 1.0, "hold": true}],
  "transitions": [
    {"trigger": "Run", "to": "Run"},
    {"trigger": "Atk1", "to": "Atk1", "from": ["Idle", "Run"]},
    {"trigger": "TakeDame", "to": "TakeDame"},
    {"bool": "IsDead", "to": "Die"}],
  "events": [
    {"state": "Idle", "time": 0.46, "name": "Step"},
    {"state": "Atk1", "time": 0.46, "name": "Hit"}]
})";

// Parses a controller straight from text, without files or the path cache, so each call gives a
// separate object. On bad text the check fails with the parser's message and the result is null.
std::shared_ptr<const AnimatorController> Parsed(const char* text) {
    std::string error;
    auto controller = AnimatorController::Parse(text, "Test", &error);
    EXPECT_TRUE(controller) << error;
    return controller;
}

/// Writes "<label>.enter", "<label>.update" and "<label>.exit" into a shared journal.
class JournalHook : public StateHook {
  public:
    // The journal is borrowed, not owned, so it has to outlive the animator holding this hook.
    JournalHook(std::vector<std::string>* journal, std::string label)
        : mJournal(journal), mLabel(std::move(label)) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo&) override {
        mJournal->push_back(mLabel + ".enter");
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&) override {
        mJournal->push_back(mLabel + ".update");
    }
    void OnStateExit(Animator&, const AnimatorStateInfo&) override { mJournal->push_back(mLabel + ".exit"); }

  private:
    std::vector<std::string>* mJournal;
    std::string mLabel;
};

/// Notes every animation event with the frame it arrived in.
class EventLog : public platform::Component, public AnimationEventReceiver {
  public:
    // The name is copied into a string because a view is only good for as long as the text behind
    // it. The frame number lets tests check when an event fired as well as how often.
    void OnAnimationEvent(std::string_view name) override {
        events.emplace_back(std::string(name), GetWorld().GetTime().FrameCount());
    }
    std::vector<std::pair<std::string, long long>> events;
};

class AnimatorTest : public testing::Test {
  protected:
    Animator& MakeAnimator(const char* text = UNIT) {
        GameObject& unit = world.CreateObject("Unit");
        Animator& animator = unit.AddComponent<Animator>();
        animator.SetController(Parsed(text));
        return animator;
    }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }

    // Declared ahead of headless so that it is destroyed after it. The hooks living in that world
    // keep a raw pointer to this vector.
    std::vector<std::string> journal;
    testsupport::HeadlessWorld headless;
    platform::World& world = headless.world();
};

TEST_F(AnimatorTest, ATriggerChangesTheStateInTheNextAnimationStepAndIsUsedUp) {
    Animator& animator = MakeAnimator();
    EXPECT_EQ(animator.CurrentStateName(), "Idle");

    animator.SetTrigger("Run");
    // A trigger that has been set reads as a true bool until a transition takes it, so GetBool
    // shows whether it is still waiting.
    EXPECT_TRUE(animator.GetBool("Run"));
    headless.StepFrames(1);

    EXPECT_EQ(animator.CurrentStateName(), "Run");
    EXPECT_TRUE(animator.IsName("Run"));
    EXPECT_FALSE(animator.GetBool("Run")) << "the transition consumed its trigger";
}

TEST_F(AnimatorTest, ATriggerNoTransitionCanTakeWaitsUntilOneCanOrItIsReset) {
    Animator& animator = MakeAnimator();
    animator.SetTrigger("TakeDame");
    // "TakeDame" has no "from" list, so it can interrupt any state, whereas "Atk1" can start only
    // from Idle or Run.
    headless.StepFrames(1);
    ASSERT_EQ(animator.CurrentStateName(), "TakeDame");

    // "Atk1" only leaves Idle and Run: it waits through the hit reaction.
    animator.SetTrigger("Atk1");
    headless.StepFrames(29);
    EXPECT_EQ(animator.CurrentStateName(), "Idle") << "the 0.5 s reaction ended in its 30th frame";
    // The return to Idle and the waiting transition fall in separate steps. In the frame the
    // reaction ends the trigger is still set, and the next frame takes it.
    EXPECT_TRUE(animator.GetBool("Atk1"));
    headless.StepFrames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Atk1");

    // A reset trigger is gone for good.
    animator.SetTrigger("TakeDame");
    headless.StepFrames(1);
    animator.SetTrigger("Atk1");
    animator.ResetTrigger("Atk1");
    // The reaction fills 30 of these 61 frames. Had the trigger survived, the attack would have
    // begun in the next frame and its 60 frames would still be running at the check, so Idle
    // proves that it is gone.
    headless.StepFrames(60);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, AOneShotReturnsToIdleAfterItsLengthOverItsSpeed) {
    struct Case {
        float atkSpd;
        int frames;  // clip length 1 s at 60 frames per second, divided by the speed
    };
    // Each round makes its own animator in the same world. The earlier ones keep running, but
    // nothing reads them any more.
    for (const Case c : {Case{1.0f, 60}, Case{2.0f, 30}, Case{0.5f, 120}}) {
        SCOPED_TRACE(c.atkSpd);
        Animator& animator = MakeAnimator();
        animator.SetFloat("AtkSpd", c.atkSpd);
        animator.SetTrigger("Atk1");

        // One frame short of the end the clip is at (frames - 1) / frames: 59/60 at normal speed,
        // 29/30 at double and 119/120 at half. The speed changes how many frames are needed, not
        // the 0 to 1 range.
        headless.StepFrames(c.frames - 1);
        EXPECT_EQ(animator.CurrentStateName(), "Atk1");
        EXPECT_NEAR(animator.NormalizedTime(), static_cast<float>(c.frames - 1) / c.frames, 1e-4f);
        headless.StepFrames(1);
        EXPECT_EQ(animator.CurrentStateName(), "Idle");
        EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.0f);
    }
}

TEST_F(AnimatorTest, AChangeRunsTheOldStatesExitHooksThenTheNewStatesEnterHooksInOneFrame) {
    Animator& animator = MakeAnimator();
    animator.AddStateHook("Idle", std::make_unique<JournalHook>(&journal, "idle"));
    animator.AddStateHook("Atk1", std::make_unique<JournalHook>(&journal, "atk"));
    animator.AddStateHook("Atk1", std::make_unique<JournalHook>(&journal, "atk2"));

    headless.StepFrames(1);
    // The default state gets its enter call in the first step and not when the hook is added, and
    // its first update follows in the same frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"idle.enter", "idle.update"}));

    journal.clear();
    animator.SetTrigger("Atk1");
    headless.StepFrames(1);
    // Hooks on the same state run in the order they were added, and all of them finish entering
    // before the first update. The state left behind gets no update in the frame of the change.
    EXPECT_EQ(journal, (std::vector<std::string>{"idle.exit", "atk.enter", "atk2.enter", "atk.update",
                                                 "atk2.update"}));

    // The clip ends in its 60th frame: one update per frame, then the way back to idle.
    journal.clear();
    headless.StepFrames(59);
    // The clip's first update was cleared from the journal above, leaving those of frames 2 to 60,
    // which makes 59. The last frame still updates the attack before ending it.
    EXPECT_EQ(Count("atk.update"), 59);
    ASSERT_GE(journal.size(), 3u);
    // The journal ends with "idle.enter": when a clip runs out, the state it returns to gets its
    // first update in the following frame.
    EXPECT_EQ((std::vector<std::string>(journal.end() - 3, journal.end())),
              (std::vector<std::string>{"atk.exit", "atk2.exit", "idle.enter"}));
}

TEST_F(AnimatorTest, EventsReachEveryReceiverOfTheObjectOncePerPass) {
    Animator& animator = MakeAnimator();
    GameObject& unit = animator.GetGameObject();
    EventLog& first = unit.AddComponent<EventLog>();
    EventLog& second = unit.AddComponent<EventLog>();
    // This receiver sits on a child of the unit, so it also shows that events are not passed down
    // to children.
    EventLog& elsewhere = world.CreateObject("Other", &unit).AddComponent<EventLog>();

    // Idle loops over 1 s with "Step" at 0.46: frames 28 (0.4667) and 88 (1.4667).
    headless.StepFrames(100);
    const std::vector<std::pair<std::string, long long>> expected{{"Step", 28}, {"Step", 88}};
    EXPECT_EQ(first.events, expected);
    EXPECT_EQ(second.events, expected);
    EXPECT_TRUE(elsewhere.events.empty()) << "only the animator's own object hears its events";

    // A one-shot fires its event once per play.
    first.events.clear();
    for (int play = 0; play < 2; ++play) {
        // The attack's 60th frame puts the animator back in Idle, from which "Atk1" may start, so
        // the second trigger is taken at once.
        animator.SetTrigger("Atk1");
        headless.StepFrames(60);
    }
    int hits = 0;
    // Events are counted by name, so a "Step" from time spent in Idle would not disturb the
    // result.
    for (const auto& e : first.events) hits += e.first == "Hit" ? 1 : 0;
    EXPECT_EQ(hits, 2);
}

TEST_F(AnimatorTest, StoppedGameTimeFreezesTimeTransitionsAndHooks) {
    Animator& animator = MakeAnimator();
    animator.AddStateHook("Run", std::make_unique<JournalHook>(&journal, "run"));
    animator.SetTrigger("Run");
    headless.StepFrames(10);
    const float before = animator.NormalizedTime();
    journal.clear();

    world.GetTime().SetTimeScale(0.0f);
    // Parameters can still be set while time stands still. The trigger is stored and has to wait,
    // because no transition is tried until time runs again.
    animator.SetTrigger("TakeDame");
    headless.StepFrames(30);
    EXPECT_EQ(animator.CurrentStateName(), "Run");
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), before);
    EXPECT_TRUE(animator.GetBool("TakeDame"));
    // The journal was cleared after the running frames, so even a single update during the 30
    // stopped ones would show here.
    EXPECT_TRUE(journal.empty());

    world.GetTime().SetTimeScale(1.0f);
    headless.StepFrames(1);
    EXPECT_EQ(animator.CurrentStateName(), "TakeDame");
}

TEST_F(AnimatorTest, ADisabledAnimatorDoesNotAdvance) {
    Animator& animator = MakeAnimator();
    headless.StepFrames(6);
    const float before = animator.NormalizedTime();

    animator.SetEnabled(false);
    // A trigger set on a disabled animator is kept, and the first step after enabling takes it.
    animator.SetTrigger("Run");
    headless.StepFrames(20);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), before);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");

    animator.SetEnabled(true);
    headless.StepFrames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Run");
}

TEST_F(AnimatorTest, NormalizedTimeCountsLoopsAndStopsAtOneForAHeldOneShot) {
    Animator& animator = MakeAnimator();
    // For a looping state the whole part counts finished passes: 90 frames are 1.5 s, which over a
    // length of 1 s gives 1.5.
    headless.StepFrames(90);
    EXPECT_NEAR(animator.NormalizedTime(), 1.5f, 1e-4f) << "half-way through the second pass";

    animator.AddStateHook("Die", std::make_unique<JournalHook>(&journal, "die"));
    animator.SetBool("IsDead", true);
    // Three seconds is three times the length of "Die". With "hold" the time stops at 1 and the
    // state stays, where another one-shot would have returned to Idle. The bool is not used up
    // like a trigger, so its condition is true in all of these frames.
    headless.StepFrames(180);
    EXPECT_EQ(animator.CurrentStateName(), "Die");
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 1.0f);
    EXPECT_EQ(Count("die.enter"), 1) << "a condition that keeps holding does not restart its state";
}

TEST_F(AnimatorTest, PlayJumpsAtTheNextStepAndIgnoresUnknownStates) {
    Animator& animator = MakeAnimator();
    EXPECT_FALSE(animator.Play("Fly"));
    // The return value only says whether the state exists. The jump waits for the next step, like
    // a transition does.
    EXPECT_TRUE(animator.Play("TakeDame"));
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    headless.StepFrames(1);
    EXPECT_EQ(animator.CurrentStateName(), "TakeDame");
}

TEST_F(AnimatorTest, UnknownParametersAndAnEmptyAnimatorAreHarmless) {
    Animator& animator = MakeAnimator();
    animator.SetTrigger("Victory");
    animator.SetFloat("Nope", 3.0f);
    animator.SetFloat("Run", 3.0f);  // a trigger, not a float
    // An unknown float reads as 0, so the write above left nothing behind. "AtkSpd" exists without
    // being declared, because a state names it as its speed parameter.
    EXPECT_FLOAT_EQ(animator.GetFloat("Nope"), 0.0f);
    EXPECT_FLOAT_EQ(animator.GetFloat("AtkSpd"), 1.0f) << "speed parameters start at 1";
    // Writing a float to a trigger must not set it. A mix-up of types here would start the run.
    EXPECT_FALSE(animator.GetBool("Run"));

    // This animator never gets a controller, so its state name is empty, its time is 0 and Play
    // finds no state.
    Animator& empty = world.CreateObject("Empty").AddComponent<Animator>();
    empty.SetTrigger("Run");
    EXPECT_FALSE(empty.Play("Run"));
    headless.StepFrames(5);
    EXPECT_EQ(empty.CurrentStateName(), "");
    EXPECT_FLOAT_EQ(empty.NormalizedTime(), 0.0f);
}

/// Writes "<label>.enter" and "<label>.exit" only: it has no update of its own.
class EnterExitHook : public StateHook {
  public:
    EnterExitHook(std::vector<std::string>* journal, std::string label)
        : mJournal(journal), mLabel(std::move(label)) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo&) override {
        mJournal->push_back(mLabel + ".enter");
    }
    void OnStateExit(Animator&, const AnimatorStateInfo&) override { mJournal->push_back(mLabel + ".exit"); }

  private:
    std::vector<std::string>* mJournal;
    std::string mLabel;
};

TEST_F(AnimatorTest, UpdateHooksRunEveryFrameBesideHooksWithoutOneAndWhenAddedLater) {
    struct Case {
        const char* name;
        int quietFrames;  ///< frames with only the hook without an update, before the updating one joins
    };
    for (const Case c : {Case{"together from the start", 0}, Case{"joining a quiet state later", 5}}) {
        SCOPED_TRACE(c.name);
        journal.clear();
        Animator& animator = MakeAnimator();
        animator.AddStateHook("Idle", std::make_unique<EnterExitHook>(&journal, "quiet"));
        // In the first case this steps zero frames, so both hooks are present before Idle is
        // entered. In the second, Idle has been running for five frames with nothing to update.
        headless.StepFrames(c.quietFrames);
        animator.AddStateHook("Idle", std::make_unique<JournalHook>(&journal, "busy"));
        headless.StepFrames(10);
        // Both cases expect ten updates, so a hook added to a state already playing starts
        // updating in the very next frame.
        EXPECT_EQ(Count("busy.update"), 10);
        // Adding a hook to the current state must not enter that state again for the hooks already
        // there.
        EXPECT_EQ(Count("quiet.enter"), 1);

        animator.SetTrigger("Run");
        headless.StepFrames(1);
        EXPECT_EQ(Count("quiet.exit"), 1) << "a hook without an update still hears the state end";
        EXPECT_EQ(Count("busy.exit"), 1);
        animator.SetTrigger("TakeDame");
        // The reaction takes 30 of the 40 frames, and the rest are spent in Idle, enough to take
        // the count past the earlier ten.
        headless.StepFrames(40);  // the reaction ends and Idle comes back
        ASSERT_EQ(animator.CurrentStateName(), "Idle");
        EXPECT_EQ(Count("quiet.enter"), 2);
        EXPECT_GE(Count("busy.update"), 11) << "and the updating hook runs again in the state's next visit";
        // The next case reuses the journal. An animator left active would go on writing
        // "busy.update" into it and spoil the counts.
        animator.GetGameObject().SetActive(false);
    }
}

/// Swaps its animator's controller for each of `next` in turn, all within one call, the first time its
/// state is entered or updated; then stays quiet.
class SwapHook : public StateHook {
  public:
    explicit SwapHook(std::vector<const char*> next) : mNext(std::move(next)) {}
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override { Swap(animator); }
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo&) override { Swap(animator); }

  private:
    void Swap(Animator& animator) {
        // The list is emptied before the first swap, so later calls find nothing to do. The loop
        // walks the vector that exchange returned and not the member, so it does not read mNext
        // again after a swap has replaced the controller this hook came from.
        for (const char* text : std::exchange(mNext, {})) animator.SetController(Parsed(text));
    }
    std::vector<const char*> mNext;
};

/// Receives "Hit" and swaps the controller twice, once per text.
class SwapOnEvent : public platform::Component, public AnimationEventReceiver {
  public:
    void OnAnimationEvent(std::string_view name) override {
        // "Step" events from Idle arrive here too and must not use up the swap.
        if (name != "Hit") return;
        // The result is dereferenced without a check, so this component belongs on an object that
        // also has an Animator.
        auto& animator = *GetGameObject().GetComponent<Animator>();
        for (const char* text : std::exchange(next, {})) animator.SetController(Parsed(text));
    }
    std::vector<const char*> next;
};

// "Idle" and "Atk1" exist here as well, but at other positions than in UNIT, and THIRD has no
// "Atk1" at all. A step that carried on with the old state after a swap would therefore land on
// the wrong state or on none.
constexpr const char* OTHER = R"({
  "states": [{"name": "Atk1", "length": 0.25, "loop": true}, {"name": "Idle", "length": 2.0, "loop": true}],
  "transitions": [{"trigger": "Run", "to": "Idle"}]
})";
constexpr const char* THIRD = R"({
  "states": [{"name": "Guard", "length": 1.0, "loop": true}, {"name": "Idle", "length": 1.0, "loop": true}],
  "transitions": [{"trigger": "Run", "to": "Idle"}]
})";

TEST_F(AnimatorTest, AControllerSwappedFromInsideAStepEndsThatStepAndTheLastOneSwappedInPlays) {
    struct Case {
        const char* where;
        bool fromEvent;
    };
    for (const Case c : {Case{"a hook", false}, Case{"an event", true}}) {
        SCOPED_TRACE(c.where);
        // The animator holds the only reference to each controller, so a freed one would be read here.
        Animator& animator = MakeAnimator();
        if (c.fromEvent) {
            animator.GetGameObject().AddComponent<SwapOnEvent>().next = {OTHER, THIRD};
        } else {
            // The hook sits on "Atk1", so the swap happens while that state is being entered, in
            // the middle of the first step.
            animator.AddStateHook("Atk1", std::make_unique<SwapHook>(std::vector<const char*>{OTHER, THIRD}));
        }
        animator.SetTrigger("Atk1");
        // The hook swaps in the frame that enters the attack. The event lies at 0.46 of a 1 s clip
        // and fires in frame 28, so 30 frames are enough to pass it.
        headless.StepFrames(c.fromEvent ? 30 : 1);
        // THIRD names no default state, so its first one, "Guard", is used. OTHER also has two
        // states, so it is this name that shows which controller won.
        EXPECT_EQ(animator.CurrentStateName(), "Guard") << "the last controller starts in its default state";
        EXPECT_EQ(animator.Controller()->States().size(), 2u);

        headless.StepFrames(1);
        // The new controller must also work afterwards: it has to step normally and take a
        // transition of its own.
        animator.SetTrigger("Run");
        headless.StepFrames(1);
        EXPECT_EQ(animator.CurrentStateName(), "Idle");
    }
}

TEST_F(AnimatorTest, DestroyedAnimatorsLeaveTheSystem) {
    Animator& kept = MakeAnimator();
    Animator& gone = MakeAnimator();
    auto& system = world.System<platform::AnimatorSystem>();
    EXPECT_EQ(system.Count(), 2u);

    world.Destroy(gone.GetGameObject());
    // The count is read after a further step, so that the destruction has taken effect.
    headless.StepFrames(1);
    EXPECT_EQ(system.Count(), 1u);
    // Removing one animator must not disturb the stepping of the one that stays.
    kept.SetTrigger("Run");
    headless.StepFrames(1);
    EXPECT_EQ(kept.CurrentStateName(), "Run");
}

}  // namespace
