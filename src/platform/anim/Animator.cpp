// The animator component: parameters, state changes, hooks, events and the per-frame step.
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/anim/AnimatorSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefetch.h"
#include "platform/core/World.h"

namespace platform {
namespace {

/// Normalized time a boundary may be missed by: frames of 1/60 s times a speed factor add up a hair
/// short of an exact end or event time, which must still count in that frame.
constexpr double END_TOLERANCE = 1e-5;
/// Event cursor of a state just entered: below any event time, so an event at 0 fires on entry.
constexpr double BEFORE_START = -1.0;
/// Passes of a looping state whose events fire in one frame at most (a tiny clip at a huge speed).
constexpr long MAX_PASSES_PER_FRAME = 64;

const std::string EMPTY_NAME;

/// States whose hooks the update mask keeps track of; one bit each.
constexpr std::size_t UPDATE_MASK_STATES = 64;

}  // namespace

void Animator::Describe(FieldSet<Animator>& f) {
    f.Field("mController", &Animator::mController).Field("mSpeed", &Animator::mSpeed);
}

void Animator::Awake() {
    EnsureLoaded();
}

void Animator::OnEnable() {
    EnsureLoaded();
    if (mRegistered) return;
    GetWorld().System<AnimatorSystem>().Add(*this);
    mRegistered = true;
}

void Animator::OnDisable() {
    if (!mRegistered) return;
    if (auto* system = GetWorld().FindSystem<AnimatorSystem>()) system->Remove(*this);
    mRegistered = false;
}

void Animator::EnsureLoaded() {
    if (mLoadAttempted) return;
    mLoadAttempted = true;
    if (!mController.empty()) Bind(AnimatorController::Load(mController));
}

void Animator::SetController(std::string resourcePath) {
    mController = std::move(resourcePath);
    mLoadAttempted = true;
    Bind(mController.empty() ? nullptr : AnimatorController::Load(mController));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    mController = controller ? controller->Name() : std::string();
    mLoadAttempted = true;
    Bind(std::move(controller));
}

void Animator::Bind(std::shared_ptr<const AnimatorController> controller) {
    ++mGeneration;
    // A hook may swap the controller from inside the step: the old one must outlive that step.
    if (mInStep && mGraph) mRetiredGraphs.push_back(std::move(mGraph));
    mGraph = std::move(controller);
    // A hook may swap the controller from inside its own call: it must outlive that call.
    for (auto& hook : mAssetHooks) mRetiredHooks.push_back(std::move(hook));
    mAssetHooks.clear();
    mHooksByState.clear();
    mUpdateMask = 0;
    mValues.clear();
    mCurrent = -1;
    mPendingPlay = -1;
    mEntered = false;
    mStateTime = 0.0;
    mEventCursor = BEFORE_START;
    if (!mGraph) return;

    for (const AnimatorParameter& p : mGraph->Parameters()) {
        mValues.push_back(p.type == AnimatorParameterType::Trigger ? 0.0f : p.defaultValue);
    }
    mCurrent = mGraph->DefaultState();
    mHooksByState.resize(mGraph->States().size());
    MakeAssetHooks();
    for (CodeHook& c : mCodeHooks) BindCodeHook(*c.hook, c.state);
}

void Animator::MakeAssetHooks() {
    ApplyContext ctx(GetWorld(), &GetGameObject());
    const auto& states = mGraph->States();
    for (std::size_t s = 0; s < states.size(); ++s) {
        for (const StateHookEntry& entry : states[s].hooks) {
            std::string error;
            std::unique_ptr<StateHook> hook =
                StateHookRegistry::Global().Make(entry.type, *entry.fields, ctx, &error);
            if (!hook) {
                mGraph->ReportHookProblem("state \"" + states[s].name + "\": " + error);
                continue;
            }
            AddToState(s, *hook);
            mAssetHooks.push_back(std::move(hook));
        }
    }
    ctx.RunDeferred();
    if (!ctx.Error().empty()) mGraph->ReportHookProblem("a hook field: " + ctx.Error());
}

bool Animator::BindCodeHook(StateHook& hook, std::string_view stateName) {
    if (!mGraph) return false;
    const int state = mGraph->FindState(stateName);
    if (state < 0) return false;
    AddToState(static_cast<std::size_t>(state), hook);
    return true;
}

void Animator::AddToState(std::size_t state, StateHook& hook) {
    mHooksByState[state].push_back(&hook);
    if (state < UPDATE_MASK_STATES) mUpdateMask |= std::uint64_t{1} << state;
}

bool Animator::MayUpdate(std::size_t state) const {
    return state >= UPDATE_MASK_STATES || ((mUpdateMask >> state) & 1u) != 0;
}

bool Animator::AddStateHook(std::string_view stateName, std::unique_ptr<StateHook> hook) {
    if (!hook) return false;
    EnsureLoaded();
    StateHook& ref = *hook;
    mCodeHooks.push_back({std::string(stateName), std::move(hook)});
    return BindCodeHook(ref, stateName);
}

int Animator::ParameterOf(std::string_view name, AnimatorParameterType type) const {
    if (!mGraph) return -1;
    const int index = mGraph->FindParameter(name);
    if (index < 0 || mGraph->Parameters()[static_cast<std::size_t>(index)].type != type) return -1;
    return index;
}

void Animator::SetTrigger(std::string_view name) {
    EnsureLoaded();
    const int index = ParameterOf(name, AnimatorParameterType::Trigger);
    if (index >= 0) mValues[static_cast<std::size_t>(index)] = 1.0f;
}

void Animator::ResetTrigger(std::string_view name) {
    EnsureLoaded();
    const int index = ParameterOf(name, AnimatorParameterType::Trigger);
    if (index >= 0) mValues[static_cast<std::size_t>(index)] = 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
    EnsureLoaded();
    const int index = ParameterOf(name, AnimatorParameterType::Float);
    if (index >= 0) mValues[static_cast<std::size_t>(index)] = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int index = ParameterOf(name, AnimatorParameterType::Float);
    return index >= 0 ? mValues[static_cast<std::size_t>(index)] : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    EnsureLoaded();
    const int index = ParameterOf(name, AnimatorParameterType::Bool);
    if (index >= 0) mValues[static_cast<std::size_t>(index)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    int index = ParameterOf(name, AnimatorParameterType::Bool);
    if (index < 0) index = ParameterOf(name, AnimatorParameterType::Trigger);
    return index >= 0 && mValues[static_cast<std::size_t>(index)] != 0.0f;
}

bool Animator::Play(std::string_view stateName) {
    EnsureLoaded();
    if (!mGraph) return false;
    const int state = mGraph->FindState(stateName);
    if (state < 0) return false;
    mPendingPlay = state;
    return true;
}

const std::string& Animator::CurrentStateName() const {
    if (mCurrent < 0) return EMPTY_NAME;
    return mGraph->States()[static_cast<std::size_t>(mCurrent)].name;
}

float Animator::NormalizedTime() const {
    if (mCurrent < 0) return 0.0f;
    return static_cast<float>(mStateTime / mGraph->States()[static_cast<std::size_t>(mCurrent)].length);
}

AnimatorStateInfo Animator::CurrentStateInfo() const {
    AnimatorStateInfo info;
    if (mCurrent < 0) return info;
    const AnimatorState& state = mGraph->States()[static_cast<std::size_t>(mCurrent)];
    info.name = state.name;
    info.index = mCurrent;
    info.length = state.length;
    info.speed = StateSpeed(state);
    info.normalizedTime = NormalizedTime();
    info.loop = state.loop;
    return info;
}

float Animator::StateSpeed(const AnimatorState& state) const {
    // A document may set a negative speed; time never runs backwards.
    float speed = state.speed * std::max(0.0f, mSpeed);
    if (state.speedParameter >= 0)
        speed *= std::max(0.0f, mValues[static_cast<std::size_t>(state.speedParameter)]);
    return speed;
}

void Animator::Step(float deltaSeconds) {
    mRetiredHooks.clear();
    mRetiredGraphs.clear();
    if (!mGraph) return;
    mInStep = true;
    StepCurrent(deltaSeconds);
    mInStep = false;
}

void Animator::PrefetchSelf() const {
    // The first and last of the fields a step reads, and the line between them.
    PrefetchForRead(&mGraph);
    PrefetchForRead(&mStateTime);
    PrefetchForRead(&mLoadAttempted);
}

void Animator::PrefetchStep() const {
    PrefetchForRead(mValues.data());
    const std::size_t state = static_cast<std::size_t>(std::max(mCurrent, 0));
    if (MayUpdate(state)) PrefetchForRead(mHooksByState.data() + state);
}

void Animator::StepCurrent(float deltaSeconds) {
    const unsigned generation = mGeneration;
    if (!mEntered) {
        if (mPendingPlay >= 0) mCurrent = std::exchange(mPendingPlay, -1);
        mEntered = true;
        RunHooks(HookCall::Enter, generation);
        if (!StillStepping(generation)) return;
    }
    if (mPendingPlay >= 0) {
        ChangeState(std::exchange(mPendingPlay, -1), generation);
    } else {
        TakeTransition(generation);
    }
    if (!StillStepping(generation)) return;
    RunHooks(HookCall::Update, generation);
    if (!StillStepping(generation)) return;
    Advance(deltaSeconds, generation);
}

void Animator::TakeTransition(unsigned generation) {
    const auto& transitions = mGraph->Transitions();
    for (int t : mGraph->States()[static_cast<std::size_t>(mCurrent)].transitions) {
        const AnimatorTransition& transition = transitions[static_cast<std::size_t>(t)];
        if (transition.trigger >= 0 && mValues[static_cast<std::size_t>(transition.trigger)] == 0.0f)
            continue;
        if (transition.condition >= 0 &&
            (mValues[static_cast<std::size_t>(transition.condition)] != 0.0f) != transition.conditionValue) {
            continue;
        }
        // A condition alone keeps holding and would restart its own state every frame; a trigger is
        // used up, so it restarts the state once.
        if (transition.trigger < 0 && transition.to == mCurrent) continue;
        if (transition.trigger >= 0) mValues[static_cast<std::size_t>(transition.trigger)] = 0.0f;
        ChangeState(transition.to, generation);
        return;
    }
}

void Animator::ChangeState(int next, unsigned generation) {
    RunHooks(HookCall::Exit, generation);
    if (!StillStepping(generation)) return;
    mCurrent = next;
    mStateTime = 0.0;
    mEventCursor = BEFORE_START;
    RunHooks(HookCall::Enter, generation);
}

void Animator::Advance(float deltaSeconds, unsigned generation) {
    const AnimatorState& state = mGraph->States()[static_cast<std::size_t>(mCurrent)];
    mStateTime += static_cast<double>(deltaSeconds) * StateSpeed(state);
    double normalized = mStateTime / state.length;
    const bool ended = !state.loop && normalized >= 1.0 - END_TOLERANCE;
    if (ended) {
        normalized = 1.0;
        mStateTime = state.length;
    }
    FireEvents(state, normalized, generation);
    if (!StillStepping(generation)) return;
    if (ended && !state.hold) ChangeState(state.exitState, generation);
}

void Animator::FireEvents(const AnimatorState& state, double normalized, unsigned generation) {
    const double from = mEventCursor + END_TOLERANCE;
    const double to = normalized + END_TOLERANCE;
    mEventCursor = normalized;
    if (state.events.empty() || to <= from) return;
    // Pass k of a loop puts an event at k + its time; a one-shot has pass 0 only.
    const long lastPass = state.loop ? static_cast<long>(std::floor(to)) : 0L;
    long firstPass = std::max(0L, static_cast<long>(std::floor(from)) - 1);
    firstPass = std::max(firstPass, lastPass - MAX_PASSES_PER_FRAME);
    for (long pass = firstPass; pass <= lastPass; ++pass) {
        for (const AnimationEvent& event : state.events) {
            const double at = static_cast<double>(pass) + event.time;
            if (at <= from || at > to) continue;
            DeliverEvent(event.name, generation);
            if (!StillStepping(generation)) return;
        }
    }
}

void Animator::DeliverEvent(const std::string& name, unsigned generation) {
    // By index: a receiver may add components to the object while it is told.
    const auto& components = GetGameObject().Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        if (!component->Token()) continue;  // destroyed, waiting to be removed
        auto* receiver = dynamic_cast<AnimationEventReceiver*>(component);
        if (!receiver) continue;
        receiver->OnAnimationEvent(name);
        if (!StillStepping(generation)) return;
    }
}

void Animator::RunHooks(HookCall call, unsigned generation) {
    const std::size_t state = static_cast<std::size_t>(mCurrent);
    const bool update = call == HookCall::Update;
    if (update && !MayUpdate(state)) return;
    bool anyUpdate = false;
    // By index: a hook may attach another hook to this state while it runs.
    for (std::size_t i = 0; i < mHooksByState[state].size(); ++i) {
        StateHook* hook = mHooksByState[state][i];
        const AnimatorStateInfo info = CurrentStateInfo();
        switch (call) {
            case HookCall::Enter:
                hook->OnStateEnter(*this, info);
                break;
            case HookCall::Update:
                hook->OnStateUpdate(*this, info);
                break;
            case HookCall::Exit:
                hook->OnStateExit(*this, info);
                break;
        }
        if (!StillStepping(generation)) return;
        anyUpdate = anyUpdate || hook->HasUpdate();
    }
    // Every hook of the state ran its default update, which does nothing: later frames pass them by.
    if (update && !anyUpdate && state < UPDATE_MASK_STATES) mUpdateMask &= ~(std::uint64_t{1} << state);
}

}  // namespace platform
