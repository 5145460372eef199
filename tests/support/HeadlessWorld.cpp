// A headless world for tests.
#include "support/HeadlessWorld.h"

#include "platform/io/Random.h"

namespace testsupport {

HeadlessWorld::HeadlessWorld(unsigned long long seed) {
    platform::Random::Shared().Seed(seed);
}

}  // namespace testsupport
