// A fixed spread of numbers from a seed, shared by the drawings that must keep their shape frame to frame.
#pragma once

namespace platform::render {

/// A number in [0, 1] fixed by seed and salt: a burst or a bolt drawn from the same seed looks the same
/// every frame of its life.
inline float Hash01(unsigned seed, unsigned salt) {
    unsigned h = seed * 2654435761u ^ (salt + 0x9E3779B9u) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

}  // namespace platform::render
