// Crowds: head-on armies never pile up on one spot, and the same march twice ends in the same positions.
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

    HeadOnMarch() {
        platform::World& world = headless.world();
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

}  // namespace
