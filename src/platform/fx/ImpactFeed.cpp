// The world's list of recent impacts.
#include "platform/fx/ImpactFeed.h"

#include <utility>

namespace platform {

void ImpactFeed::Push(Impact impact) {
    impact.time = mWorld.GetTime().Now();
    mImpacts.push_back(std::move(impact));
    ++mCount;
    while (mImpacts.size() > CAPACITY) mImpacts.pop_front();
}

}  // namespace platform
