// The game's seeded random source (PCG32, XSH-RR variant).
#include "platform/io/Random.h"

#include <algorithm>

namespace platform {
namespace {

constexpr std::uint64_t PCG_MULTIPLIER = 6364136223846793005ull;
/// The reference stream of PCG32; one fixed stream keeps every seed's sequence the same everywhere.
constexpr std::uint64_t PCG_STREAM = 0xda3e39cb94b95bdbull;
/// 2^24 - 1: a float holds every integer up to 2^24 exactly, so Value() is exact and reaches 1.
constexpr std::uint32_t UNIT_STEPS = (1u << 24) - 1;

}  // namespace

Random::Random(std::uint64_t seed) {
    Seed(seed);
}

bool Random::Restore(const State& saved) {
    if ((saved.increment & 1u) == 0) return false;
    mState = saved.state;
    mIncrement = saved.increment;
    return true;
}

void Random::Seed(std::uint64_t seed) {
    mState = 0;
    mIncrement = (PCG_STREAM << 1u) | 1u;
    NextU32();
    mState += seed;
    NextU32();
}

std::uint32_t Random::NextU32() {
    const std::uint64_t old = mState;
    mState = old * PCG_MULTIPLIER + mIncrement;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span fits 32 bits even for [INT_MIN, INT_MAX).
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-and-reject: unbiased, and usually a single draw.
    std::uint64_t product = static_cast<std::uint64_t>(NextU32()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextU32()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(product >> 32u));
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float unit = Value();
    // Separate statements keep compilers from fusing the multiply-add, which would change results
    // between machines with and without FMA.
    const float offset = (maxInclusive - minInclusive) * unit;
    const float value = minInclusive + offset;
    const float low = std::min(minInclusive, maxInclusive);
    const float high = std::max(minInclusive, maxInclusive);
    return std::clamp(value, low, high);
}

float Random::Value() {
    const std::uint32_t steps = NextU32() >> 8u;
    return static_cast<float>(steps) / static_cast<float>(UNIT_STEPS);
}

Random& Random::Shared() {
    static Random shared;
    return shared;
}

}  // namespace platform
