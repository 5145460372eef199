// The animator system: steps every enabled animator once per frame in the animation phase.
#include "platform/anim/AnimatorSystem.h"

#include <algorithm>
#include <utility>

#include "platform/anim/Animator.h"
#include "platform/core/Prefetch.h"
#include "platform/io/Random.h"

namespace platform {

AnimatorSystem::AnimatorSystem(World& world) {
    (void)world;
}

void AnimatorSystem::OnPhase(Phase phase, World& world) {
    if (phase != Phase::Animation) return;
    const float delta = world.GetTime().DeltaTime();
    // Stopped game time (pause) freezes every animator: no time, no transitions, no hooks.
    if (delta <= 0.0f) return;
    mStepping = true;
    // Animators enabled during the step (a hook spawning a unit) wait for the next frame.
    const std::size_t count = mAnimators.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The step order is shuffled, so each animator lies somewhere else in memory: ask ahead.
        if (i + PREFETCH_AHEAD < count && mAnimators[i + PREFETCH_AHEAD])
            mAnimators[i + PREFETCH_AHEAD]->PrefetchSelf();
        const std::size_t half = i + PREFETCH_AHEAD / 2;
        if (half < count && mAnimators[half]) mAnimators[half]->PrefetchStep();
        if (Animator* animator = mAnimators[i]) animator->Step(delta);
    }
    mStepping = false;
    std::erase(mAnimators, nullptr);
}

void AnimatorSystem::Add(Animator& animator) {
    mAnimators.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    auto it = std::find(mAnimators.begin(), mAnimators.end(), &animator);
    if (it == mAnimators.end()) return;
    if (mStepping) {
        *it = nullptr;
    } else {
        mAnimators.erase(it);
    }
}

void AnimatorSystem::ShuffleStepOrder(Random& random, const std::function<bool(const Animator&)>& which) {
    if (mStepping) return;
    mPicked.clear();
    const std::size_t count = mAnimators.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + PREFETCH_AHEAD < count) PrefetchForRead(mAnimators[i + PREFETCH_AHEAD]);
        // The filter reads the tag of the animator's object, which lies elsewhere again.
        const std::size_t half = i + PREFETCH_AHEAD / 2;
        if (half < count && mAnimators[half]) PrefetchForRead(&mAnimators[half]->GetGameObject().Tag());
        if (mAnimators[i] && which(*mAnimators[i])) mPicked.push_back(i);
    }
    for (std::size_t n = mPicked.size(); n > 1; --n) {
        const auto k = static_cast<std::size_t>(random.Range(0, static_cast<int>(n)));
        std::swap(mAnimators[mPicked[n - 1]], mAnimators[mPicked[k]]);
    }
}

std::size_t AnimatorSystem::Count() const {
    return static_cast<std::size_t>(
        std::count_if(mAnimators.begin(), mAnimators.end(), [](const Animator* a) { return a != nullptr; }));
}

}  // namespace platform
