// NavMeshAgent: walking, stopping, remaining distance, following flags, pause, enabling and outside moves.
#include <gtest/gtest.h>

#include "platform/nav/NavField.h"
#include "support/LogGuard.h"

namespace {

using navtest::Flat;
using navtest::PositionOf;
using platform::NavMeshAgent;
using platform::Vector3;

// Walks agents over a headless field and compares what each reports with where its object stands.
// A test usually makes obstacles, then the field, then the agent, sets a destination and steps the
// world. Setting a destination only asks for a path, which is planned during a step, so waiting
// for an arrival has to look at both the pending plan and the path. Two tests leave that order,
// one to let an agent wait for a mesh and one to rebuild the mesh under a walking agent.
class NavMeshAgentTest : public navtest::NavField {};

TEST_F(NavMeshAgentTest, WalksToItsDestinationAndStopsWithinStoppingDistance) {
    MakeField();
    NavMeshAgent& agent = MakeAgent({0, 0, 0});
    agent.stoppingDistance = 1.5f;
    const Vector3 target{5, 0, 30};
    ASSERT_TRUE(agent.SetDestination(target));
    EXPECT_TRUE(agent.pathPending());

    ASSERT_TRUE(WalkUntilStopped(agent));
    EXPECT_LE(agent.remainingDistance(), 1.5f);
    EXPECT_GT(agent.remainingDistance(), 1.0f) << "it stops at the distance, not on the spot";
    EXPECT_LE(Flat(PositionOf(agent), target), 1.5f + 0.05f);
    // The comparison is exact: an agent that has arrived reports no leftover drift.
    EXPECT_EQ(agent.velocity(), Vector3{});
    EXPECT_EQ(agent.destination(), target);
    // Facing the way it walked.
    EXPECT_GT(Vector3::Dot(agent.GetTransform().Forward(), (target - Vector3{0, 0, 0}).Normalized()), 0.9f);

    // It stays there; a destination within its stopping distance does not start it again.
    mHeadless.StepSeconds(1.0f);
    EXPECT_LE(Flat(PositionOf(agent), target), 1.55f);
    ASSERT_TRUE(agent.SetDestination(target + Vector3{0.2f, 0, 0}));
    // The call above returned true although there is no path: it says that the destination was
    // accepted, not that a walk begins.
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());

    // A shorter stopping distance set after the destination still counts: it walks on to the spot.
    agent.SetDestination(target);
    agent.stoppingDistance = 0.1f;
    // The new stopping distance is looked at during the step, so changing the field alone is
    // enough to set the agent off again.
    world.Step();
    EXPECT_TRUE(agent.hasPath());
    ASSERT_TRUE(WalkUntilStopped(agent));
    EXPECT_LE(agent.remainingDistance(), 0.1f);
    EXPECT_LE(Flat(PositionOf(agent), target), 0.15f);
}

TEST_F(NavMeshAgentTest, SpeedZeroOrIsStoppedHoldsTheAgentAtOnce) {
    MakeField();
    for (const bool byFlag : {false, true}) {
        // The agent of the first turn stays in the field, so the second starts 10 units to its
        // side.
        NavMeshAgent& agent = MakeAgent({byFlag ? 5.0f : -5.0f, 0, 0});
        agent.SetDestination(PositionOf(agent) + Vector3{0, 0, 30});
        mHeadless.StepSeconds(1.0f);
        // The agent is close to its full speed of 4 here, so the stop checked below is a real one.
        ASSERT_GT(agent.velocity().Magnitude(), 3.0f);
        if (byFlag) {
            agent.isStopped = true;
        } else {
            agent.speed = 0.0f;
        }
        // A single step has to bring it to rest, with no distance for braking.
        world.Step();
        const Vector3 held = PositionOf(agent);
        EXPECT_EQ(agent.velocity(), Vector3{}) << (byFlag ? "isStopped" : "speed 0");
        mHeadless.StepSeconds(1.0f);
        EXPECT_LT(Flat(PositionOf(agent), held), 0.01f);
        EXPECT_TRUE(agent.hasPath()) << "the path is kept";

        // Both holds are lifted whichever was used, and the agent walks on along the kept path
        // without a new destination.
        agent.isStopped = false;
        agent.speed = 4.0f;
        mHeadless.StepSeconds(1.0f);
        EXPECT_GT(PositionOf(agent).z, held.z + 2.0f);
    }
}

TEST_F(NavMeshAgentTest, WalksAroundAnObstacleWithoutEnteringIt) {
    // The rock covers x from -6 to 6 and z from 18.5 to 21.5, right across the straight line from
    // z 10 to z 30.
    const Vector3 rock{0, 0.5f, 20};
    const Vector3 size{12, 1, 3};
    MakeBox(rock, size);
    MakeField();
    NavMeshAgent& agent = MakeAgent({0, 0, 10});
    ASSERT_TRUE(agent.SetDestination({0, 0, 30}));
    bool entered = false;
    const bool arrived = world.StepUntil(
        [&] {
            const Vector3 p = PositionOf(agent);
            const float margin = agent.radius * 0.5f;
            // Once set, the flag stays set, so a single frame inside the rock is enough to fail
            // the test. The box is widened by half the agent's radius on each side.
            entered = entered || (std::fabs(p.x - rock.x) < size.x / 2 + margin &&
                                  std::fabs(p.z - rock.z) < size.z / 2 + margin);
            // Without the pendingcheck the wait could end before the first plan is made, when
            // there is no path yet.
            return !agent.hasPath() && !agent.pathPending();
        },
        30.0f);
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(entered);
    EXPECT_LT(Flat(PositionOf(agent), {0, 0, 30}), 0.3f);
}

TEST_F(NavMeshAgentTest, RemainingDistanceFollowsThePathAndShrinks) {
    MakeBox({0, 0.5f, 20}, {12, 1, 3});
    platform::NavMeshSurface& field = MakeField();
    NavMeshAgent& agent = MakeAgent({0, 0, 10});
    const Vector3 target{0, 0, 30};
    // Even touching the rock's corners the way takes about 10.4 + 3 + 10.4 = 23.8 units, against
    // 20 in a straight line.
    const float pathLength = platform::NavMesh::PathLength(field.GetNavMesh()->FindPath({0, 0, 10}, target));
    ASSERT_GT(pathLength, 21.0f) << "the way round is longer than the straight line";
    ASSERT_TRUE(agent.SetDestination(target));
    EXPECT_NEAR(agent.remainingDistance(), 20.0f, 0.1f) << "before the plan, the straight line";

    world.Step();
    EXPECT_FALSE(agent.pathPending());
    EXPECT_NEAR(agent.remainingDistance(), pathLength, pathLength * 0.1f);
    float previous = agent.remainingDistance();
    int frames = 0;
    // The limit of 1800 frames is 30 seconds, so an agent that gets stuck ends the loop; the walk
    // itself needs about 6 seconds.
    while (agent.hasPath() && frames++ < 1800) {
        world.Step();
        // Small rises are allowed for, but a jump in the distance fails.
        EXPECT_LE(agent.remainingDistance(), previous + 0.05f) << "frame " << frames;
        previous = agent.remainingDistance();
    }
    EXPECT_LT(agent.remainingDistance(), 0.1f);
    // Walking took about path length / speed.
    EXPECT_NEAR(static_cast<float>(frames) / 60.0f, pathLength / agent.speed, 1.5f);
}

TEST_F(NavMeshAgentTest, NothingMovesWhileTheTimeScaleIsZero) {
    MakeField();
    NavMeshAgent& agent = MakeAgent({0, 0, 0});
    agent.SetDestination({0, 0, 40});
    mHeadless.StepSeconds(1.0f);
    const Vector3 before = PositionOf(agent);
    ASSERT_GT(before.z, 2.0f);

    world.GetTime().SetTimeScale(0.0f);
    mHeadless.StepSeconds(2.0f);
    // Exact equality: with the time scale at zero the frames still run, but they move neither the
    // object nor the agent.
    EXPECT_EQ(PositionOf(agent), before);
    EXPECT_EQ(agent.nextPosition(), before);

    world.GetTime().SetTimeScale(1.0f);
    mHeadless.StepSeconds(0.5f);
    EXPECT_GT(PositionOf(agent).z, before.z + 1.0f);
}

TEST_F(NavMeshAgentTest, WithUpdatePositionOffOnlyTheAgentMoves) {
    MakeField();
    NavMeshAgent& agent = MakeAgent({0, 0, 0});
    agent.updatePosition = false;
    agent.updateRotation = false;
    const Vector3 start = PositionOf(agent);
    const platform::Quaternion facing = agent.GetTransform().Rotation();
    agent.SetDestination({0, 0, 20});
    mHeadless.StepSeconds(2.0f);
    EXPECT_EQ(PositionOf(agent), start);
    EXPECT_EQ(agent.GetTransform().Rotation(), facing);
    // Two seconds at speed 4 give at most 8 units; the lower bound leaves room for speeding up.
    EXPECT_GT(agent.nextPosition().z, 4.0f);

    // The unit in formation: the agent is put back under its object, and nothing moves at speed 0.
    agent.speed = 0.0f;
    // This moves the agent and not the object, and it does not drop the destination, which is why
    // the agent walks on below without being given a new one.
    agent.SetNextPosition(PositionOf(agent));
    world.Step();
    EXPECT_LT(Flat(agent.nextPosition(), {0, 0, 0}), 0.01f);
    EXPECT_EQ(agent.velocity(), Vector3{});

    // Following again, the object comes to the agent, which walks on.
    agent.speed = 4.0f;
    agent.updatePosition = true;
    mHeadless.StepSeconds(1.0f);
    EXPECT_EQ(PositionOf(agent), agent.nextPosition());
    EXPECT_GT(PositionOf(agent).z, 2.0f);
}

TEST_F(NavMeshAgentTest, ADisabledAgentLeavesTheCrowdAndComesBackWhereItsObjectIs) {
    MakeField();
    NavMeshAgent& agent = MakeAgent({0, 0, 0});
    agent.SetDestination({0, 0, 40});
    mHeadless.StepSeconds(1.0f);
    EXPECT_EQ(Nav().PlacedAgentCount(), 1);

    agent.SetEnabled(false);
    const Vector3 stood = PositionOf(agent);
    mHeadless.StepSeconds(1.0f);
    EXPECT_EQ(PositionOf(agent), stood);
    EXPECT_EQ(Nav().PlacedAgentCount(), 0);
    // A disabled agent refuses the destination and does not keep it: it stands still after it is
    // enabled again.
    EXPECT_FALSE(agent.SetDestination({0, 0, 10}));
    EXPECT_FALSE(agent.hasPath());

    agent.GetTransform().SetPosition({10, 0, 10});
    agent.SetEnabled(true);
    // Enabling places the agent at once, before any step, and at its object's present position
    // instead of the one where it left the crowd.
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_LT(Flat(agent.nextPosition(), {10, 0, 10}), 0.01f);
    mHeadless.StepSeconds(1.0f);
    EXPECT_EQ(PositionOf(agent), agent.nextPosition()) << "with no destination it stands";
    EXPECT_LT(Flat(PositionOf(agent), {10, 0, 10}), 0.01f);
    ASSERT_TRUE(agent.SetDestination({10, 0, 20}));
    EXPECT_TRUE(WalkUntilStopped(agent));
}

TEST_F(NavMeshAgentTest, TheBossCreatedBelowTheFieldIsPutOnTheGround) {
    MakeField();
    // The object starts 73.5 units under the ground, and creating the agent lifts it before any
    // step has run. Only the height changes; z stays at 122.
    NavMeshAgent& boss = MakeAgent({0, -73.5f, 122}, 2.0f, "Boss");
    EXPECT_TRUE(boss.isOnNavMesh());
    EXPECT_NEAR(PositionOf(boss).y, 0.0f, 0.05f);
    EXPECT_NEAR(PositionOf(boss).z, 122.0f, 0.01f);
    ASSERT_TRUE(boss.SetDestination({0, 0, 100}));
    mHeadless.StepSeconds(1.0f);
    EXPECT_LT(PositionOf(boss).z, 121.0f);
}

TEST_F(NavMeshAgentTest, AChasedTargetThatMovesALittleDoesNotPlanAgain) {
    MakeField();
    NavMeshAgent& agent = MakeAgent({0, 0, 0});
    Vector3 target{0, 0, 30};
    agent.SetDestination(target);
    world.Step();
    ASSERT_FALSE(agent.pathPending());
    // The target drifts a little every frame: the end of the path slides along, and a new plan comes
    // only once the drift adds up.
    int plans = 0;
    for (int i = 0; i < 120; ++i) {
        // The drift adds up to 120 * 0.02 = 2.4 units, for which at most two plans are allowed.
        target.x += 0.02f;
        ASSERT_TRUE(agent.SetDestination(target));
        // A pending path straight after the call means that this call asked for a plan; the step
        // below makes the plan, so each one is counted once.
        plans += agent.pathPending() ? 1 : 0;
        world.Step();
    }
    EXPECT_LE(plans, 2);
    // A jump is planned again.
    target = {-10, 0, 20};
    // The target moves about 16 units at once, too far to slide the end of the old path along.
    agent.SetDestination(target);
    EXPECT_TRUE(agent.pathPending());
    ASSERT_TRUE(WalkUntilStopped(agent));
    EXPECT_LT(Flat(PositionOf(agent), target), 0.2f);
}

TEST_F(NavMeshAgentTest, AnOutsideMoveCarriesTheAgentAlong) {
    MakeField();
    NavMeshAgent& agent = MakeAgent({0, 0, 10});
    // Lets the agent settle first, so that the changes below are seen as moves from outside.
    world.Step();
    // A push-back slides the unit 1 unit back; a spawner puts it far away.
    agent.GetTransform().SetPosition({0, 0, 9});
    world.Step();
    EXPECT_LT(Flat(agent.nextPosition(), {0, 0, 9}), 0.01f);
    agent.GetTransform().SetPosition({5, 0, 60});
    world.Step();
    // One step of walking at speed 4 covers under 0.07 units, so an agent 51 units further on was
    // carried there and did not walk.
    EXPECT_LT(Flat(agent.nextPosition(), {5, 0, 60}), 0.01f);
    ASSERT_TRUE(agent.SetDestination({5, 0, 70}));
    EXPECT_TRUE(WalkUntilStopped(agent));
    EXPECT_LT(Flat(PositionOf(agent), {5, 0, 70}), 0.2f);
}

TEST_F(NavMeshAgentTest, AnAgentWithNoMeshWaitsForOne) {
    NavMeshAgent& early = MakeAgent({3, 0, 3});
    EXPECT_FALSE(early.isOnNavMesh());
    // False here means only that no walk can start yet. The destination is remembered, unlike that
    // of a disabled agent, and the agent heads for it later without a second call.
    EXPECT_FALSE(early.SetDestination({3, 0, 10})) << "kept for when a mesh comes";
    mHeadless.StepSeconds(0.2f);

    MakeField();
    // Building the field places the waiting agent right away, with no step in between.
    EXPECT_TRUE(early.isOnNavMesh());
    ASSERT_TRUE(WalkUntilStopped(early));
    EXPECT_LT(Flat(PositionOf(early), {3, 0, 10}), 0.2f);

    // The field ends at x 20, so this agent is 80 units away from it, too far to be put on the
    // mesh.
    NavMeshAgent& lost = MakeAgent({100, 0, 0});
    EXPECT_FALSE(lost.isOnNavMesh());
    EXPECT_TRUE(testsupport::Logged("is not near any navigation mesh"));
}

TEST_F(NavMeshAgentTest, RebuildingTheMeshKeepsAgentsOnTheirWay) {
    platform::NavMeshSurface& field = MakeField();
    NavMeshAgent& agent = MakeAgent({0, 0, 0});
    agent.SetDestination({0, 0, 40});
    mHeadless.StepSeconds(1.0f);
    const Vector3 before = agent.nextPosition();

    MakeBox({0, 0.5f, 20}, {12, 1, 3});
    // The box was added after the field was built, so the mesh needs this explicit build to take
    // it into account.
    ASSERT_TRUE(field.BuildNavMesh());
    EXPECT_TRUE(agent.isOnNavMesh());
    // The agent keeps its place when the mesh is replaced beneath it.
    EXPECT_LT(Flat(agent.nextPosition(), before), 0.01f);
    // Either state will do: the destination has survived, whether its new path is already there or
    // still to be planned.
    EXPECT_TRUE(agent.hasPath() || agent.pathPending());
    ASSERT_TRUE(WalkUntilStopped(agent));
    EXPECT_LT(Flat(PositionOf(agent), {0, 0, 40}), 0.2f);
}

}  // namespace
