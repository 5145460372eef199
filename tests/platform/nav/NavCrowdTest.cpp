// Crowds: head-on armies never pile up on one spot, the same march twice ends in the same positions, a
// full crowd grows without disturbing its agents, and the separation pushes alike however it finds pairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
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

/// A whole company dropped on one spot of an open field, as a spawner under attack might leave it.
struct PileUp {
    static constexpr int AGENTS = 120;

    testsupport::HeadlessWorld headless;
    std::vector<NavMeshAgent*> agents;

    PileUp() {
        platform::World& world = headless.world();
        navtest::MakeField(world, {-20, -20}, {70, 70});
        for (int i = 0; i < AGENTS; ++i) {
            // Half on the very same point, the rest a hair apart.
            const float offset = i % 2 == 0 ? 0.0f : 0.001f * static_cast<float>(i);
            agents.push_back(&navtest::MakeAgent(world, {offset, 0, -offset}));
        }
    }
};

/// The same pile with one more agent far off, standing alone: the crowd's spread then is far too wide
/// for a row of cells, and the separation hashes its cells instead.
struct PileUpAndStraggler : PileUp {
    PileUpAndStraggler() { navtest::MakeAgent(headless.world(), {60, 0, 60}); }
};

void ExpectSameBits(const std::vector<Vector3>& a, const std::vector<Vector3>& b, const char* what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x, b[i].x) << what << " agent " << i;
        EXPECT_EQ(a[i].y, b[i].y) << what << " agent " << i;
        EXPECT_EQ(a[i].z, b[i].z) << what << " agent " << i;
    }
}

/// Where the agents stand after `seconds`, the crowd listing at most `limit` pairs per agent (none: the
/// default).
template <class Scene>
std::vector<Vector3> AfterSeconds(float seconds, std::optional<std::size_t> limit,
                                  int* leftOnTheSpot = nullptr) {
    Scene scene;
    platform::NavigationSystem& nav = scene.headless.world().template System<platform::NavigationSystem>();
    if (limit) nav.Crowd(0).SetListedPairsPerAgent(*limit);
    scene.headless.StepSeconds(seconds);
    std::vector<Vector3> out;
    for (const NavMeshAgent* a : scene.agents) out.push_back(PositionOf(*a));
    if (leftOnTheSpot) {
        *leftOnTheSpot = static_cast<int>(std::count_if(out.begin(), out.end(), [](Vector3 at) {
            return Flat(at, {0, 0, 0}) < 0.01f;
        }));
    }
    return out;
}

TEST(NavCrowdTest, PairsListedOnceOrTheGridWalkedEachTimePushAlikeBitForBit) {
    // The default lists the pairs of a spread crowd and walks the grid for a pile; 0 walks the grid in
    // every iteration; no limit lists even the pile's thousands of pairs. A crowd spread wide hashes its
    // cells.
    int onTheSpot = -1;
    const std::vector<Vector3> pile = AfterSeconds<PileUp>(2.0f, std::nullopt, &onTheSpot);
    EXPECT_EQ(onTheSpot, 0) << "the pile did not spread";
    const std::vector<Vector3> march = AfterSeconds<HeadOnMarch>(8.0f, std::nullopt);
    for (const std::size_t limit : {std::size_t{0}, SIZE_MAX}) {
        SCOPED_TRACE(limit == 0 ? "grid walked" : "all listed");
        ExpectSameBits(pile, AfterSeconds<PileUp>(2.0f, limit), "pile");
        ExpectSameBits(march, AfterSeconds<HeadOnMarch>(8.0f, limit), "march");
    }
    // Cells hashed instead of laid out in a row: the same pushes again.
    ExpectSameBits(pile, AfterSeconds<PileUpAndStraggler>(2.0f, std::nullopt), "pile, cells hashed");
    ExpectSameBits(pile, AfterSeconds<PileUpAndStraggler>(2.0f, 0), "pile, cells hashed, grid walked");
}

}  // namespace
