// The animator system: steps every enabled animator once per frame in the animation phase.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/World.h"

namespace platform {

class Animator;

/// Animators register while enabled (OnEnable to OnDisable, which always runs before destruction), so
/// the list never holds a destroyed one. They step in the order they were enabled.
class AnimatorSystem : public WorldSystem {
  public:
    explicit AnimatorSystem(World& world);

    void OnPhase(Phase phase, World& world) override;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    std::size_t Count() const;

  private:
    std::vector<Animator*> mAnimators;  ///< null where one left during a step, until the step ends
    bool mStepping = false;
};

}  // namespace platform
