// The animator system: steps every enabled animator once per frame in the animation phase.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/core/World.h"

namespace platform {

class Animator;
class Random;

/// Animators register while enabled (OnEnable to OnDisable, which always runs before destruction), so
/// the list never holds a destroyed one. They step in the order they were enabled, or in the order of
/// the last shuffle.
class AnimatorSystem : public WorldSystem {
  public:
    static constexpr SystemSlot SLOT = SystemSlot::Animation;
    explicit AnimatorSystem(World& world);

    void OnPhase(Phase phase, World& world) override;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    std::size_t Count() const;
    /// Puts the animators that `which` picks in an order drawn from `random`, among the places they hold
    /// in the step order; the others keep theirs. The order lasts until the next shuffle (animators
    /// enabled later join at the end). Between two steps only.
    void ShuffleStepOrder(Random& random, const std::function<bool(const Animator&)>& which);

  private:
    std::vector<Animator*> mAnimators;  ///< null where one left during a step, until the step ends
    std::vector<std::size_t> mPicked;   ///< places of the animators a shuffle moves; kept for its capacity
    bool mStepping = false;
};

}  // namespace platform
