// The navigation system: placing agents on meshes, their path requests, and the frame's crowd step.
#include "platform/nav/NavigationSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/Prefetch.h"
#include "platform/io/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"

namespace platform {
namespace {

/// How far from its object an agent looks for the mesh: far enough to leave a portal's carved hole.
const Vector3 PLACEMENT_EXTENTS{5.0f, NavMesh::GROUND_REACH, 5.0f};
/// How far from a destination the mesh point that stands for it may be: a target inside an obstacle
/// (a tower) is reached at the obstacle's edge.
const Vector3 DESTINATION_EXTENTS{8.0f, NavMesh::GROUND_REACH, 8.0f};
/// The destination already lies on the mesh: finding its polygon again needs only a small box.
const Vector3 GOAL_EXTENTS{0.5f, 1.0f, 0.5f};
constexpr float REPLAN_DISTANCE = 0.5f;    ///< world units a destination may drift before a new plan
constexpr float REPLAN_FRACTION = 0.1f;    ///< share of the remaining path it may drift, when that is more
constexpr float SLIDE_EPSILON = 0.01f;     ///< world units below which a destination counts as unmoved
constexpr float TELEPORT_DISTANCE = 2.0f;  ///< world units; a farther jump re-places the agent
constexpr float OUTSIDE_MOVE_EPSILON = 1e-4f;  ///< world units an object may be off the agent's last write
constexpr float TURN_MIN_SPEED = 0.1f;         ///< world units per second below which the object keeps facing
/// World units: Detour brakes ever slower near the end of a path, so an agent closer than this has
/// arrived even with no stopping distance.
constexpr float ARRIVAL_DISTANCE = 0.05f;

Vector3 ToVector(const float* p) {
    return {p[0], p[1], p[2]};
}

float FlatDistance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

/// A standing agent this far from its destination walks again.
bool OutOfReach(const NavMeshAgent& agent) {
    return agent.remainingDistance() > std::max(agent.stoppingDistance, ARRIVAL_DISTANCE);
}

bool IsPending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

NavAgentParams ParamsOf(const NavMeshAgent& agent) {
    NavAgentParams p;
    p.radius = agent.radius;
    p.height = agent.height;
    p.maxSpeed = agent.isStopped ? 0.0f : std::max(agent.speed, 0.0f);
    p.acceleration = agent.acceleration;
    p.avoidanceQuality = agent.avoidanceQuality;
    return p;
}

/// Along the corners Detour keeps ahead of the agent (at most four), then straight on to `end`.
float CornerDistance(const dtCrowdAgent& ag, Vector3 end) {
    Vector3 from = ToVector(ag.npos);
    float sum = 0.0f;
    for (int i = 0; i < ag.ncorners; ++i) {
        const Vector3 corner = ToVector(&ag.cornerVerts[i * 3]);
        sum += Vector3::Distance(from, corner);
        from = corner;
    }
    return sum + Vector3::Distance(from, end);
}

/// Equal to the bit, so that -0 and 0 (or two NaNs) are never taken for one another.
bool SameBits(Vector3 a, Vector3 b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

std::string AgentName(const NavMeshAgent& agent) {
    return "NavMeshAgent on '" + agent.GetGameObject().Path() + "'";
}

}  // namespace

NavigationSystem::NavigationSystem(World& world) {
    (void)world;
}

NavigationSystem::~NavigationSystem() = default;

void NavigationSystem::SetCrowdCapacity(int agents) {
    mCapacity = std::max(agents, 1);
}

void NavigationSystem::OnPhase(Phase phase, World& world) {
    if (phase != Phase::Navigation) return;
    Step(world.GetTime().DeltaTime());
}

std::optional<Vector3> NavigationSystem::SamplePosition(Vector3 point, float maxDistance) const {
    std::optional<Vector3> best;
    for (const CrowdEntry& entry : mCrowds) {
        const std::optional<Vector3> p = entry.crowd->Mesh().SamplePosition(point, maxDistance);
        if (p && (!best || (*p - point).SqrMagnitude() < (*best - point).SqrMagnitude())) best = p;
    }
    return best;
}

int NavigationSystem::PlacedAgentCount() const {
    return static_cast<int>(
        std::count_if(mAgents.begin(), mAgents.end(), [](const NavMeshAgent* a) { return a->mSlot >= 0; }));
}

void NavigationSystem::AddSurface(NavMeshSurface& surface) {
    RemoveSurface(surface);
    const std::shared_ptr<NavMesh>& mesh = surface.GetNavMesh();
    if (!mesh) return;
    std::unique_ptr<NavCrowd> crowd = NavCrowd::Create(mesh, mCapacity);
    if (!crowd) {
        log::Error("navigation: no crowd of " + std::to_string(mCapacity) + " agents could be made for '" +
                   surface.GetGameObject().Path() + "'");
        return;
    }
    mCrowds.push_back({mNextCrowdId++, Ref<NavMeshSurface>(&surface), std::move(crowd)});
    PlaceWaitingAgents();
}

void NavigationSystem::RemoveSurface(NavMeshSurface& surface) {
    auto it = std::find_if(mCrowds.begin(), mCrowds.end(),
                           [&surface](const CrowdEntry& e) { return e.surface.Get() == &surface; });
    if (it == mCrowds.end()) return;
    // The crowd goes with its agents' slots; they wait for a mesh where they stood.
    for (NavMeshAgent* agent : mAgents) {
        if (agent->mCrowdId == it->id) Unplace(*agent);
    }
    mCrowds.erase(it);
}

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
    if (agent.mRegistered) return;
    agent.mRegistered = true;
    agent.mSystem = this;
    agent.mHasDestination = false;
    agent.mMoving = false;
    agent.mPathPending = false;
    agent.mKeepPosition = false;
    agent.mRemaining = 0.0f;
    mAgents.push_back(&agent);
    ++mWaiting;
    Place(agent);
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    if (!agent.mRegistered) return;
    if (NavCrowd* crowd = CrowdOf(agent)) {
        crowd->Remove(agent.mSlot);
    } else {
        --mWaiting;
    }
    agent.mRegistered = false;
    agent.mSystem = nullptr;
    agent.mSlot = -1;
    agent.mCrowdId = 0;
    agent.mHasDestination = false;
    agent.mMoving = false;
    agent.mPathPending = false;
    agent.mVelocity = {};
    agent.mRemaining = 0.0f;
    // Searched from the end: a world going down, or a wave dying, takes the newest agents first.
    const auto it = std::find(mAgents.rbegin(), mAgents.rend(), &agent);
    if (it != mAgents.rend()) mAgents.erase(std::next(it).base());
}

NavCrowd* NavigationSystem::CrowdOf(const NavMeshAgent& agent) const {
    if (agent.mSlot < 0) return nullptr;
    for (const CrowdEntry& entry : mCrowds) {
        if (entry.id == agent.mCrowdId) return entry.crowd.get();
    }
    return nullptr;
}

void NavigationSystem::PlaceWaitingAgents() {
    if (mWaiting <= 0 || mCrowds.empty()) return;
    for (NavMeshAgent* agent : mAgents) {
        if (agent->mSlot < 0) Place(*agent);
    }
}

bool NavigationSystem::Place(NavMeshAgent& agent) {
    const Vector3 from = agent.mKeepPosition ? agent.mPosition : agent.GetTransform().Position();
    CrowdEntry* best = nullptr;
    Vector3 bestPoint;
    for (CrowdEntry& entry : mCrowds) {
        Vector3 p;
        if (!entry.crowd->Mesh().FindNearestPoly(from, PLACEMENT_EXTENTS, &p)) continue;
        if (!best || (p - from).SqrMagnitude() < (bestPoint - from).SqrMagnitude()) {
            best = &entry;
            bestPoint = p;
        }
    }
    if (!best) {
        if (!agent.mWarned && !mCrowds.empty())
            log::Warn(AgentName(agent) + " is not near any navigation mesh");
        agent.mWarned = !mCrowds.empty();
        return false;
    }
    const NavAgentParams params = ParamsOf(agent);
    int slot = best->crowd->Add(bestPoint, params);
    // A full crowd doubles: every agent keeps its slot, so the battles that fitted play as before.
    if (slot < 0 && best->crowd->Grow(std::min(best->crowd->Capacity() * 2, NavCrowd::MAX_CAPACITY))) {
        slot = best->crowd->Add(bestPoint, params);
    }
    if (slot < 0) {
        if (!agent.mWarned) {
            log::Warn(AgentName(agent) + " waits: its crowd is full (" +
                      std::to_string(best->crowd->Capacity()) + " agents)");
        }
        agent.mWarned = true;
        return false;
    }
    --mWaiting;
    agent.mCrowdId = best->id;
    agent.mSlot = slot;
    agent.mApplied = {params.maxSpeed, params.acceleration, params.radius, params.height,
                      params.avoidanceQuality};
    agent.mPosition = bestPoint;
    agent.mVelocity = {};
    agent.mKeepPosition = false;
    agent.mWarned = false;
    agent.mMoving = false;
    agent.mPathPending = false;
    if (agent.updatePosition) {
        agent.GetTransform().SetPosition(bestPoint);
        agent.mWrittenPosition = agent.GetTransform().Position();
    }
    agent.mFollowing = agent.updatePosition;
    if (agent.mHasDestination) SetDestination(agent, agent.mDestination);
    return true;
}

void NavigationSystem::Unplace(NavMeshAgent& agent) {
    agent.mKeepPosition = true;
    agent.mSlot = -1;
    agent.mCrowdId = 0;
    agent.mMoving = false;
    agent.mPathPending = false;
    agent.mVelocity = {};
    ++mWaiting;
}

void NavigationSystem::Teleport(NavMeshAgent& agent, NavCrowd& crowd, Vector3 onMesh) {
    // Detour has no jump: the agent leaves the crowd and comes back at the new spot.
    crowd.Remove(agent.mSlot);
    const NavAgentParams params = ParamsOf(agent);
    agent.mSlot = crowd.Add(onMesh, params);
    agent.mApplied = {params.maxSpeed, params.acceleration, params.radius, params.height,
                      params.avoidanceQuality};
    agent.mPosition = onMesh;
    agent.mVelocity = {};
    if (agent.mSlot < 0) {
        agent.mKeepPosition = true;
        agent.mCrowdId = 0;
        agent.mMoving = false;
        ++mWaiting;
        return;
    }
    if (agent.mMoving) {
        Vector3 goal;
        const dtPolyRef ref = crowd.Mesh().FindNearestPoly(agent.mGoal, DESTINATION_EXTENTS, &goal);
        agent.mMoving = false;
        if (ref) Plan(agent, crowd, ref);
    }
}

void NavigationSystem::Plan(NavMeshAgent& agent, NavCrowd& crowd, dtPolyRef ref) {
    ++mPathRequests;
    agent.mMoving = crowd.RequestMove(agent.mSlot, ref, agent.mGoal);
    agent.mPathPending = agent.mMoving;
    agent.mPlannedGoal = agent.mGoal;
    agent.mRemaining = Vector3::Distance(agent.mPosition, agent.mGoal);
}

void NavigationSystem::StopAt(NavMeshAgent& agent, NavCrowd& crowd) {
    crowd.Stop(agent.mSlot);
    agent.mMoving = false;
    agent.mPathPending = false;
    agent.mVelocity = {};
}

bool NavigationSystem::SetDestination(NavMeshAgent& agent, Vector3 target) {
    if (!agent.mRegistered) return false;
    NavCrowd* crowd = CrowdOf(agent);
    if (!crowd) {
        // Kept for the moment a mesh takes the agent.
        agent.mDestination = target;
        agent.mHasDestination = true;
        return false;
    }
    Vector3 goal;
    dtPolyRef ref = 0;
    // A chased unit that stood still is asked for again every frame: the same point of the same crowd's
    // mesh has the same nearest polygon.
    const NavMeshAgent::Snap& last = agent.mLastSnap;
    if (last.crowdId == agent.mCrowdId && SameBits(last.target, target)) {
        ref = last.ref;
        goal = last.goal;
    } else {
        ref = crowd->Mesh().FindNearestPoly(target, DESTINATION_EXTENTS, &goal);
        agent.mLastSnap = {agent.mCrowdId, target, goal, ref};
    }
    if (!ref) return false;
    agent.mDestination = target;
    agent.mHasDestination = true;
    agent.mGoal = goal;
    if (!agent.mMoving) {
        // Standing: walk only when the destination is out of stopping reach (checked again in the
        // frame's step, for a stopping distance set after this call).
        agent.mRemaining = Vector3::Distance(agent.mPosition, goal);
        if (OutOfReach(agent)) Plan(agent, *crowd, ref);
        return true;
    }
    const float threshold = std::max(REPLAN_DISTANCE, REPLAN_FRACTION * agent.mRemaining);
    if (Vector3::Distance(goal, agent.mPlannedGoal) > threshold) {
        Plan(agent, *crowd, ref);
    } else if (Vector3::Distance(goal, ToVector(crowd->Agent(agent.mSlot).corridor.getTarget())) >
               SLIDE_EPSILON) {
        // A pending or partial path keeps its end until planned; the drift check above catches up later.
        crowd->SlideGoal(agent.mSlot, goal);
    }
    return true;
}

void NavigationSystem::SetNextPosition(NavMeshAgent& agent, Vector3 position) {
    NavCrowd* crowd = CrowdOf(agent);
    if (!crowd) return;
    if (FlatDistance(position, agent.mPosition) > TELEPORT_DISTANCE) {
        Vector3 onMesh;
        if (!crowd->Mesh().FindNearestPoly(position, PLACEMENT_EXTENTS, &onMesh)) return;
        Teleport(agent, *crowd, onMesh);
    } else {
        agent.mPosition = crowd->SlideTo(agent.mSlot, position);
    }
    if (agent.updatePosition) {
        agent.GetTransform().SetPosition(agent.mPosition);
        agent.mWrittenPosition = agent.GetTransform().Position();
    }
}

bool NavigationSystem::Warp(NavMeshAgent& agent, Vector3 position) {
    if (!agent.mRegistered) return false;
    agent.mHasDestination = false;
    agent.mMoving = false;
    agent.mPathPending = false;
    agent.mRemaining = 0.0f;
    NavCrowd* crowd = CrowdOf(agent);
    if (!crowd) {
        agent.mPosition = position;
        agent.mKeepPosition = true;
        if (agent.updatePosition) agent.GetTransform().SetPosition(position);
        return Place(agent);
    }
    Vector3 onMesh;
    if (!crowd->Mesh().FindNearestPoly(position, PLACEMENT_EXTENTS, &onMesh)) return false;
    Teleport(agent, *crowd, onMesh);
    if (agent.mSlot < 0) return false;
    if (agent.updatePosition) {
        agent.GetTransform().SetPosition(agent.mPosition);
        agent.mWrittenPosition = agent.GetTransform().Position();
    }
    return true;
}

void NavigationSystem::ResetPath(NavMeshAgent& agent) {
    agent.mHasDestination = false;
    agent.mRemaining = 0.0f;
    if (NavCrowd* crowd = CrowdOf(agent)) {
        StopAt(agent, *crowd);
    } else {
        agent.mMoving = false;
        agent.mPathPending = false;
    }
}

void NavigationSystem::Prefetch(std::size_t i, bool crowdEntries) const {
    // Agents, their objects and their crowd entries lie scattered on the heap: each pass asks for an
    // agent well ahead, all of its lines, and for what it points at once the agent itself has arrived.
    if (i + PREFETCH_AHEAD < mAgents.size()) {
        const auto* agent = reinterpret_cast<const char*>(mAgents[i + PREFETCH_AHEAD]);
        for (std::size_t at = 0; at < sizeof(NavMeshAgent); at += CACHE_LINE) PrefetchForRead(agent + at);
        PrefetchForRead(agent + sizeof(NavMeshAgent) - 1);
    }
    if (i + PREFETCH_AHEAD / 2 >= mAgents.size()) return;
    const NavMeshAgent& agent = *mAgents[i + PREFETCH_AHEAD / 2];
    PrefetchForRead(&agent.GetGameObject().GetTransform());
    if (!crowdEntries || agent.mSlot < 0 || mCrowds.size() != 1) return;
    // The parts of Detour's agent that ReadBack reads.
    const dtCrowdAgent& ag = mCrowds.front().crowd->Agent(agent.mSlot);
    PrefetchForRead(ag.corridor.getTarget());
    PrefetchForRead(&ag.npos);
    PrefetchForRead(&ag.vel);
    PrefetchForRead(&ag.cornerVerts);
    PrefetchForRead(&ag.ncorners);
}

void NavigationSystem::Step(float dt) {
    PlaceWaitingAgents();
    if (dt <= 0.0f) return;
    for (std::size_t i = 0; i < mAgents.size(); ++i) {
        Prefetch(i, false);
        NavMeshAgent& agent = *mAgents[i];
        NavCrowd* crowd = CrowdOf(agent);
        if (!crowd) continue;
        PushSettings(agent, *crowd);
        FollowObject(agent, *crowd);
        ResumeIfOutOfReach(agent, *crowd);
    }
    for (CrowdEntry& entry : mCrowds) entry.crowd->Update(dt);
    for (std::size_t i = 0; i < mAgents.size(); ++i) {
        Prefetch(i, true);
        NavMeshAgent& agent = *mAgents[i];
        NavCrowd* crowd = CrowdOf(agent);
        if (!crowd) continue;
        ReadBack(agent, *crowd);
        MoveObject(agent, dt);
    }
}

void NavigationSystem::PushSettings(NavMeshAgent& agent, NavCrowd& crowd) {
    const NavAgentParams p = ParamsOf(agent);
    const NavMeshAgent::Applied& a = agent.mApplied;
    if (p.maxSpeed == a.speed && p.acceleration == a.acceleration && p.radius == a.radius &&
        p.height == a.height && p.avoidanceQuality == a.avoidanceQuality) {
        return;
    }
    // A unit that stops to strike stops at once instead of braking over several frames.
    if (p.maxSpeed <= 0.0f && a.speed > 0.0f) crowd.Halt(agent.mSlot);
    crowd.SetParams(agent.mSlot, p);
    agent.mApplied = {p.maxSpeed, p.acceleration, p.radius, p.height, p.avoidanceQuality};
}

void NavigationSystem::FollowObject(NavMeshAgent& agent, NavCrowd& crowd) {
    // Right after updatePosition comes back on, the object jumps to the agent instead.
    if (!agent.updatePosition || !agent.mFollowing) return;
    const Vector3 now = agent.GetGameObject().GetTransform().Position();
    if ((now - agent.mWrittenPosition).SqrMagnitude() <= OUTSIDE_MOVE_EPSILON * OUTSIDE_MOVE_EPSILON) return;
    // Someone else moved the object (a push-back, a spawner): the agent goes with it.
    if (FlatDistance(now, agent.mPosition) > TELEPORT_DISTANCE) {
        Vector3 onMesh;
        if (crowd.Mesh().FindNearestPoly(now, PLACEMENT_EXTENTS, &onMesh)) Teleport(agent, crowd, onMesh);
    } else {
        agent.mPosition = crowd.SlideTo(agent.mSlot, now);
    }
}

void NavigationSystem::ResumeIfOutOfReach(NavMeshAgent& agent, NavCrowd& crowd) {
    if (agent.mMoving || !agent.mHasDestination || agent.mSlot < 0) return;
    // Pushed away, or given a shorter stopping distance since it stopped.
    agent.mRemaining = Vector3::Distance(agent.mPosition, agent.mGoal);
    if (!OutOfReach(agent)) return;
    Vector3 goal;
    const dtPolyRef ref = crowd.Mesh().FindNearestPoly(agent.mGoal, GOAL_EXTENTS, &goal);
    if (ref) Plan(agent, crowd, ref);
}

void NavigationSystem::ReadBack(NavMeshAgent& agent, NavCrowd& crowd) {
    if (agent.mSlot < 0) return;
    const dtCrowdAgent& ag = crowd.Agent(agent.mSlot);
    agent.mPosition = ToVector(ag.npos);
    agent.mVelocity = ToVector(ag.vel);
    if (agent.mMoving &&
        (ag.targetState == DT_CROWDAGENT_TARGET_FAILED || ag.targetState == DT_CROWDAGENT_TARGET_NONE)) {
        agent.mMoving = false;
        agent.mPathPending = false;
    }
    if (!agent.mMoving) {
        agent.mRemaining = agent.mHasDestination ? Vector3::Distance(agent.mPosition, agent.mGoal) : 0.0f;
        return;
    }
    agent.mPathPending = IsPending(ag.targetState);
    // A pending path is measured to the destination, a planned one to its own end (the closest reachable
    // point when the destination cannot be reached).
    agent.mRemaining =
        CornerDistance(ag, agent.mPathPending ? agent.mGoal : ToVector(ag.corridor.getTarget()));
    if (!agent.mPathPending && agent.mRemaining <= std::max(agent.stoppingDistance, ARRIVAL_DISTANCE)) {
        StopAt(agent, crowd);
    }
}

void NavigationSystem::MoveObject(NavMeshAgent& agent, float dt) {
    Transform& t = agent.GetGameObject().GetTransform();
    if (agent.updatePosition) {
        t.SetPosition(agent.mPosition);
        agent.mWrittenPosition = t.Position();
    }
    agent.mFollowing = agent.updatePosition;
    if (!agent.updateRotation) return;
    const Vector3 flat{agent.mVelocity.x, 0.0f, agent.mVelocity.z};
    if (flat.Magnitude() <= TURN_MIN_SPEED) return;
    const Quaternion facing = Quaternion::LookRotation(flat);
    t.SetRotation(Quaternion::RotateTowards(t.Rotation(), facing, agent.angularSpeed * dt));
}

}  // namespace platform
