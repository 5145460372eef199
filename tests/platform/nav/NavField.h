// A small battlefield for navigation tests: a walkable field, obstacles and agents in a headless world.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavigationSystem.h"
#include "support/HeadlessWorld.h"

namespace navtest {

using platform::Vector2;
using platform::Vector3;

inline float Flat(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

/// A box obstacle standing on the ground; make it before the field so that the build sees it.
inline platform::NavMeshObstacle& MakeBox(platform::World& world, Vector3 center, Vector3 size) {
    platform::GameObject& o = world.CreateObject("Rock");
    o.GetTransform().SetPosition(center);
    auto& obstacle = o.AddComponent<platform::NavMeshObstacle>();
    obstacle.mSize = size;
    return obstacle;
}

/// The field from (minX, minZ) to (maxX, maxZ), built when made.
inline platform::NavMeshSurface& MakeField(platform::World& world, Vector2 min = {-20, -20},
                                           Vector2 max = {20, 125}) {
    return world.CreateObject("Field").AddComponent<platform::NavMeshSurface>(min, max);
}

inline platform::NavMeshAgent& MakeAgent(platform::World& world, Vector3 at, float speed = 4.0f,
                                         const std::string& name = "Unit") {
    platform::GameObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(at);
    auto& agent = o.AddComponent<platform::NavMeshAgent>();
    agent.speed = speed;
    return agent;
}

inline Vector3 PositionOf(const platform::NavMeshAgent& agent) {
    return agent.GetTransform().Position();
}

class NavField : public testing::Test {
  protected:
    testsupport::HeadlessWorld mHeadless;
    platform::World& world = mHeadless.world();

    platform::NavMeshObstacle& MakeBox(Vector3 center, Vector3 size) {
        return navtest::MakeBox(world, center, size);
    }
    platform::NavMeshSurface& MakeField(Vector2 min = {-20, -20}, Vector2 max = {20, 125}) {
        return navtest::MakeField(world, min, max);
    }
    platform::NavMeshAgent& MakeAgent(Vector3 at, float speed = 4.0f, const std::string& name = "Unit") {
        return navtest::MakeAgent(world, at, speed, name);
    }
    platform::NavigationSystem& Nav() { return world.System<platform::NavigationSystem>(); }
    /// Steps until the agent has no path left, at most `seconds`; true when it stopped.
    bool WalkUntilStopped(const platform::NavMeshAgent& agent, float seconds = 30.0f) {
        return world.StepUntil([&] { return !agent.hasPath() && !agent.pathPending(); }, seconds);
    }
};

}  // namespace navtest
