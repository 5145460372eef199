// Small builders and a seeded random source shared by the physics tests.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace physicstest {

/// Uniform numbers from a fixed-seed generator, identical on every platform.
class Dice {
  public:
    explicit Dice(std::uint32_t seed) : mEngine(seed) {}
    float Range(float lo, float hi) {
        // The shift keeps 24 bits, which a float holds exactly, so the fraction runs from 0 to
        // just under 1. A draw of 0x80000000 gives 8388608 / 16777216 = 0.5, and Range(-40, 40)
        // returns 0.
        return lo + (hi - lo) * static_cast<float>(mEngine() >> 8) / 16777216.0f;
    }
    int Int(int lo, int hiInclusive) {
        // Both ends are included and hiInclusive must not be below lo. Int(8, 11) takes the draw
        // modulo 4 and adds 8.
        return lo + static_cast<int>(mEngine() % static_cast<std::uint32_t>(hiInclusive - lo + 1));
    }
    // Int gives 0 to 99, so 0 percent never succeeds and 100 always does.
    bool Chance(int percent) { return Int(0, 99) < percent; }

  private:
    std::mt19937 mEngine;
};

inline platform::SphereCollider& AddSphere(platform::World& world, const std::string& name,
                                           platform::Vector3 position, float radius, int layer = 0,
                                           bool trigger = false) {
    platform::GameObject& o = world.CreateObject(name);
    o.SetLayer(layer);
    o.GetTransform().SetPosition(position);
    auto& c = o.AddComponent<platform::SphereCollider>();
    c.mRadius = radius;
    c.mIsTrigger = trigger;
    return c;
}

inline platform::BoxCollider& AddBox(platform::World& world, const std::string& name,
                                     platform::Vector3 position, platform::Vector3 size, int layer = 0,
                                     bool trigger = false) {
    platform::GameObject& o = world.CreateObject(name);
    o.SetLayer(layer);
    o.GetTransform().SetPosition(position);
    auto& c = o.AddComponent<platform::BoxCollider>();
    // The size is the full width: 2 along z around z = 10 covers 9 to 11.
    c.mSize = size;
    c.mIsTrigger = trigger;
    return c;
}

}  // namespace physicstest
