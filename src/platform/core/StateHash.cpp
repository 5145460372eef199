// The state hasher: FNV-1a over values, places, the clock and the random source.
#include "platform/core/StateHash.h"

#include <bit>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/io/Random.h"

namespace platform {
namespace {

// Folds values into one running 64-bit hash, byte by byte. Every Add overload ends in AddByte, so
// the result depends on the order of the calls as well as on the values, and two runs must feed
// the same things in the same sequence to be comparable.
constexpr std::uint64_t FNV_PRIME = 1099511628211ull;

}  // namespace

void StateHasher::AddByte(unsigned char byte) {
    mHash = (mHash ^ byte) * FNV_PRIME;
}

// Shifting takes the low byte first whatever the machine's byte order.
void StateHasher::Add(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) AddByte(static_cast<unsigned char>(value >> (8 * i)));
}

void StateHasher::Add(float value) {
    // Comparing bits means 0.0 and -0.0 hash differently.
    Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value)));
}

void StateHasher::Add(double value) {
    Add(std::bit_cast<std::uint64_t>(value));
}

void StateHasher::Add(std::string_view text) {
    // The length goes first so that "ab", "c" and "a", "bc" feed different bytes.
    Add(static_cast<std::uint64_t>(text.size()));
    for (char c : text) AddByte(static_cast<unsigned char>(c));
}

void StateHasher::Add(Vector3 value) {
    Add(value.x);
    Add(value.y);
    Add(value.z);
}

void StateHasher::Add(Quaternion value) {
    Add(value.x);
    Add(value.y);
    Add(value.z);
    Add(value.w);
}

void StateHasher::AddPlace(const GameObject& object) {
    Add(std::string_view(object.Name()));
    Add(object.ActiveSelf());
    Add(object.GetTransform().Position());
    Add(object.GetTransform().Rotation());
}

void StateHasher::AddClock(World& world) {
    Add(static_cast<std::int64_t>(world.GetTime().FrameCount()));
    Add(world.GetTime().Now());
    // Draws from a copy stand for the shared source's state and leave the source itself untouched.
    Random copy = Random::Shared();
    Add(static_cast<std::uint64_t>(copy.NextU32()));
    Add(static_cast<std::uint64_t>(copy.NextU32()));
}

std::string HashText(std::uint64_t hash) {
    // Sixteen digits and the terminator; 255 becomes "00000000000000ff".
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace platform
