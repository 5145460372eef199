// A headless world for tests: fixed step, fixed seed, and helpers to step for a while.
#pragma once

#include "platform/core/World.h"

namespace testsupport {

class HeadlessWorld {
  public:
    explicit HeadlessWorld(unsigned long long seed = 12345);
    platform::World& world() { return mWorld; }
    /// Runs fixed frames for the given seconds of unscaled time.
    void StepSeconds(float seconds) { mWorld.StepSeconds(seconds); }
    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i) mWorld.Step();
    }

  private:
    platform::World mWorld;
};

}  // namespace testsupport
