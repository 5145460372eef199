// Crowds: head-on armies never pile up on one spot, the same march twice ends in the same positions, and a
// full crowd grows without disturbing its agents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/nav/NavField.h"

namespace {

using navtest::Flat;
using navtest::PositionOf;
using platform::NavMeshAgent;
using platform::Vector3;

/// Two ranks of 50 march straight at each other, each soldier to the mirror spot in the other rank.
struct HeadOnMarch {
    static constexpr int PER_SIDE = 50;

    testsupport::HeadlessWorld headless;
    std::vector<NavMeshAgent*> agents;
    std::vector<Vector3> goals;

    /// `capacity`: agents the crowd first holds (the default when 0).
    explicit HeadOnMarch(int capacity = 0) {
        platform::World& world = headless.world();
        if (capacity > 0) world.System<platform::NavigationSystem>().SetCrowdCapacity(capacity);
        navtest::MakeField(world, {-20, -10}, {20, 45});
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < PER_SIDE; ++i) {
                const float x = -18.0f + 1.5f * static_cast<float>(i % 25);
                const float row = static_cast<float>(i / 25) * 1.5f;
                const float z = side == 0 ? -row : 30.0f + row;
                NavMeshAgent& a =
                    navtest::MakeAgent(world, {x, 0, z}, 3.5f + static_cast<float>(i % 3) * 0.5f);
                agents.push_back(&a);
                goals.push_back({-x, 0, 30.0f - z});
            }
        }
        for (size_t i = 0; i < agents.size(); ++i) agents[i]->SetDestination(goals[i]);
    }
    /// The smallest distance between two agents' centres, over the sum of their radii.
    float ClosestPairRatio() const {
        float worst = 1e9f;
        for (size_t i = 0; i < agents.size(); ++i) {
            for (size_t j = i + 1; j < agents.size(); ++j) {
                const float d = Flat(PositionOf(*agents[i]), PositionOf(*agents[j]));
                worst = std::min(worst, d / (agents[i]->radius + agents[j]->radius));
            }
        }
        return worst;
    }
    /// Agents within 10 units of their goal: past the middle, where the ranks meet.
    int PastTheMiddle() const {
        int n = 0;
        for (size_t i = 0; i < agents.size(); ++i) {
            n += std::fabs(PositionOf(*agents[i]).z - goals[i].z) < 10.0f ? 1 : 0;
        }
        return n;
    }
    std::vector<Vector3> Positions() const {
        std::vector<Vector3> out;
        for (const NavMeshAgent* a : agents) out.push_back(PositionOf(*a));
        return out;
    }
};

TEST(NavCrowdTest, HeadOnRanksNeverPileUpOnOneSpot) {
    HeadOnMarch march;
    float worst = 1e9f;
    for (int frame = 0; frame < 60 * 25; ++frame) {
        march.headless.world().Step();
        worst = std::min(worst, march.ClosestPairRatio());
    }
    EXPECT_GT(worst, 0.5f) << "two agents came closer than half their radius sum";
    EXPECT_EQ(march.PastTheMiddle(), 2 * HeadOnMarch::PER_SIDE) << "the ranks went through each other";
}

TEST(NavCrowdTest, TheSameMarchTwiceEndsBitForBitTheSame) {
    std::vector<Vector3> first;
    std::vector<Vector3> second;
    {
        HeadOnMarch march;
        march.headless.StepSeconds(12.0f);
        first = march.Positions();
    }
    {
        HeadOnMarch march;
        march.headless.StepSeconds(12.0f);
        second = march.Positions();
    }
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].x, second[i].x) << i;
        EXPECT_EQ(first[i].y, second[i].y) << i;
        EXPECT_EQ(first[i].z, second[i].z) << i;
    }
}

TEST(NavCrowdTest, AFullCrowdGrowsAndEveryAgentWalks) {
    // A crowd made for 16 takes the whole march of 100.
    HeadOnMarch march(16);
    platform::NavigationSystem& nav = march.headless.world().System<platform::NavigationSystem>();
    march.headless.world().Step();
    EXPECT_EQ(nav.PlacedAgentCount(), 2 * HeadOnMarch::PER_SIDE);
    EXPECT_GE(nav.CrowdCapacity(), 16);
    EXPECT_GE(nav.Crowd(0).Capacity(), 2 * HeadOnMarch::PER_SIDE);
    march.headless.StepSeconds(25.0f);
    EXPECT_EQ(march.PastTheMiddle(), 2 * HeadOnMarch::PER_SIDE);
}

TEST(NavCrowdTest, GrowingInTheMiddleOfAMarchKeepsEveryAgentWhereItWasAndOnItsWay) {
    HeadOnMarch march(2 * HeadOnMarch::PER_SIDE);
    platform::World& world = march.headless.world();
    platform::NavCrowd& crowd = world.System<platform::NavigationSystem>().Crowd(0);
    march.headless.StepSeconds(3.0f);
    const std::vector<Vector3> before = march.Positions();
    std::vector<float> speeds;
    for (const NavMeshAgent* a : march.agents) speeds.push_back(a->velocity().Magnitude());
    // One more agent, far from the march, does not fit: the crowd grows under the walking agents.
    navtest::MakeAgent(world, {15, 0, 40});
    world.Step();
    EXPECT_GT(crowd.Capacity(), 2 * HeadOnMarch::PER_SIDE);
    EXPECT_EQ(world.System<platform::NavigationSystem>().PlacedAgentCount(), 2 * HeadOnMarch::PER_SIDE + 1);
    const std::vector<Vector3> after = march.Positions();
    for (std::size_t i = 0; i < before.size(); ++i) {
        // One frame's walk at most: nobody jumped, stopped or started over.
        EXPECT_LT(Flat(before[i], after[i]), 6.0f / 60.0f) << i;
        EXPECT_GT(march.agents[i]->velocity().Magnitude(), 0.5f * speeds[i]) << i;
    }
    march.headless.StepSeconds(22.0f);
    EXPECT_EQ(march.PastTheMiddle(), 2 * HeadOnMarch::PER_SIDE);
}

}  // namespace
