// The game's seeded random source: same seed, same sequence on every platform and compiler.
#pragma once

#include <cstdint>

namespace platform {

/// PCG32 (XSH-RR) with hand-written range mapping: std:: distributions differ between standard
/// libraries, which would break replays and seeded tests.
class Random {
  public:
    /// Everything the sequence depends on: a source restored to it goes on exactly as the saved one did.
    struct State {
        std::uint64_t state = 0;
        std::uint64_t increment = 0;
        bool operator==(const State&) const = default;
    };

    explicit Random(std::uint64_t seed = 1);
    void Seed(std::uint64_t seed);
    std::uint32_t NextU32();

    /// Integer in [minInclusive, maxExclusive); returns minInclusive when max <= min.
    int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    float Value();  ///< [0, 1]

    State Save() const { return {mState, mIncrement}; }
    /// False, and nothing changes, for a state no source can be in (an even increment).
    bool Restore(const State& saved);

    /// The game's shared source; `--seed` and test fixtures seed it.
    static Random& Shared();

  private:
    std::uint64_t mState = 0;      ///< PCG32 state
    std::uint64_t mIncrement = 0;  ///< PCG32 stream selector; always odd
};

}  // namespace platform
