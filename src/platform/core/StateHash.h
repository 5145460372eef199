// A hash of a world's state, fed value by value: two runs whose hashes agree frame by frame have played
// alike, and the first frame where they differ is where their behaviour parted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace platform {

class GameObject;
class World;

/// FNV-1a over 64 bits. Floats go in by their bits, so the smallest change shows.
class StateHasher {
  public:
    void Add(std::uint64_t value);
    void Add(std::int64_t value) { Add(static_cast<std::uint64_t>(value)); }
    void Add(int value) { Add(static_cast<std::int64_t>(value)); }
    void Add(bool value) { Add(static_cast<std::uint64_t>(value ? 1u : 0u)); }
    void Add(float value);
    void Add(double value);
    void Add(std::string_view text);
    void Add(Vector3 value);
    void Add(Quaternion value);
    /// The object's name, active flag, world position and rotation.
    void AddPlace(const GameObject& object);
    /// The frame count, the game time and the state of the shared random source.
    void AddClock(World& world);

    std::uint64_t Value() const { return mHash; }

  private:
    void AddByte(unsigned char byte);

    std::uint64_t mHash = 14695981039346656037ull;  ///< the FNV-1a offset basis
};

/// 16 lower-case hex digits.
std::string HashText(std::uint64_t hash);

}  // namespace platform
