// The animator component: plays the states of a controller asset, fires their hooks and animation events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/StateHook.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace platform {

/// Implemented by components that want the animation events of their object's animator.
class AnimationEventReceiver {
  public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(std::string_view name) = 0;
};

/// Plays one layer of states. Each frame of the animation phase (while enabled): a pending Play or the
/// first transition whose trigger / condition holds changes the state, the current state's update hooks
/// run, its time advances by game time × speed, the events it passed fire, and a one-shot whose clip
/// has ended leaves for its exit state. With game time stopped nothing moves and nothing fires.
/// Without a usable controller the animator sits in an empty state: every call is harmless.
class Animator : public Component {
  public:
    static void Describe(FieldSet<Animator>& f);

    /// Loads the controller at the resource path (shared with every animator using it) and starts over
    /// in its default state; an empty path leaves the animator empty.
    void SetController(std::string resourcePath);
    /// Uses a controller built in code; its name stands in for the path.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::string& ControllerPath() const { return mController; }
    const AnimatorController* Controller() const { return mGraph.get(); }
    bool HasController() const { return mGraph != nullptr; }

    /// Parameters by name; unknown names and names of another type are ignored (getters give 0/false).
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    /// A bool's value, or whether a trigger is set.
    bool GetBool(std::string_view name) const;

    /// Jumps to the state at the next animation step (exit and enter hooks run then); false when the
    /// controller has no such state.
    bool Play(std::string_view stateName);

    /// The current state of layer 0; empty without a controller.
    const std::string& CurrentStateName() const;
    int CurrentStateIndex() const { return mCurrent; }
    bool IsName(std::string_view stateName) const { return CurrentStateName() == stateName; }
    /// Progress through the current state: 0..1 for one pass; a looping state counts on past 1
    /// (1.5 is half-way through its second pass); a one-shot stops at 1.
    float NormalizedTime() const;
    AnimatorStateInfo CurrentStateInfo() const;

    /// Overall playback multiplier on top of each state's speed; never below 0.
    float Speed() const { return mSpeed; }
    void SetSpeed(float speed) { mSpeed = speed < 0.0f ? 0.0f : speed; }

    /// Attaches a hook to a state by name; hooks from the asset run first, then these in the order
    /// added. They survive a change of controller and bind to a state of the same name. False when the
    /// current controller has no such state (the hook is kept for a later controller).
    bool AddStateHook(std::string_view stateName, std::unique_ptr<StateHook> hook);

    /// One frame of the animation phase (the animator system calls it).
    void Step(float deltaSeconds);
    /// Asks the processor for the animator's own fields that Step reads, well ahead of the step; reads
    /// nothing and changes nothing.
    void PrefetchSelf() const;
    /// Asks the processor for what Step reads beyond the animator itself (its parameters and the
    /// current state's hooks) a few animators ahead of the step, once PrefetchSelf's lines are in;
    /// changes nothing.
    void PrefetchStep() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    enum class HookCall { Enter, Update, Exit };
    struct CodeHook {
        std::string state;
        std::unique_ptr<StateHook> hook;
    };

    void EnsureLoaded();
    void Bind(std::shared_ptr<const AnimatorController> controller);
    void MakeAssetHooks();
    bool BindCodeHook(StateHook& hook, std::string_view stateName);
    /// Files a hook under its state, where the frame's update looks for it.
    void AddToState(std::size_t state, StateHook& hook);
    /// False when no hook of the state has an update of its own, so the frame's update may pass it by.
    bool MayUpdate(std::size_t state) const;
    int ParameterOf(std::string_view name, AnimatorParameterType type) const;

    /// False once a hook or event receiver disabled or destroyed the animator or swapped its controller.
    bool StillStepping(unsigned generation) const { return mRegistered && mGeneration == generation; }
    /// The step of a bound controller; the controller in use then stays alive to its end.
    void StepCurrent(float deltaSeconds);
    void ChangeState(int next, unsigned generation);
    void TakeTransition(unsigned generation);
    void Advance(float deltaSeconds, unsigned generation);
    void FireEvents(const AnimatorState& state, double normalized, unsigned generation);
    void DeliverEvent(const std::string& name, unsigned generation);
    void RunHooks(HookCall call, unsigned generation);
    float StateSpeed(const AnimatorState& state) const;

    // What every step reads comes first, side by side, so that a step touches few cache lines.
    std::shared_ptr<const AnimatorController> mGraph;
    /// Per parameter: the float, or 1 / 0 for bools and set triggers.
    std::vector<float> mValues;
    std::vector<std::vector<StateHook*>> mHooksByState;     ///< per state, asset hooks then code hooks
    std::vector<std::unique_ptr<StateHook>> mRetiredHooks;  ///< asset hooks of a replaced controller
    /// Controllers a hook swapped out during a step, kept until the next step begins: the step still
    /// reads the one it began with.
    std::vector<std::shared_ptr<const AnimatorController>> mRetiredGraphs;
    double mStateTime = 0.0;    ///< seconds of playback (speed applied) since the state was entered
    double mEventCursor = 0.0;  ///< normalized time up to which events have fired
    float mSpeed = 1.0f;        ///< overall playback multiplier
    int mCurrent = -1;          ///< current state index, −1 without a controller
    int mPendingPlay = -1;      ///< state asked for by Play, entered at the next step
    unsigned mGeneration = 0;   ///< counts controller changes, so a step can tell it was swapped
    /// Bit s: state s may have a hook with an update of its own. States past the mask's width are
    /// always looked at.
    std::uint64_t mUpdateMask = 0;
    bool mEntered = false;     ///< the current state's enter hooks have run
    bool mRegistered = false;  ///< stepped by the animator system
    bool mInStep = false;      ///< Step is running
    bool mLoadAttempted = false;

    std::string mController;  ///< resource path of the controller asset ("Animators/Spearman")
    std::vector<std::unique_ptr<StateHook>> mAssetHooks;
    std::vector<CodeHook> mCodeHooks;
};

}  // namespace platform
