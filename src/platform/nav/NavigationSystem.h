// The navigation system: the world's crowds, its navigation agents, and their step in each frame.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"

namespace platform {

class NavMeshAgent;
class NavMeshSurface;

/// Runs in Phase::Navigation: every agent's settings and outside moves go to its crowd, the crowd
/// advances by the frame's game time (nothing moves while the time scale is 0) and separates its agents,
/// then every agent stops on arrival and moves and turns its object.
///
/// Each navigation surface gets its own crowd; a battle has one. An agent joins the crowd of the mesh
/// nearest its object.
class NavigationSystem : public WorldSystem {
  public:
    static constexpr SystemSlot SLOT = SystemSlot::Navigation;
    /// Agents a crowd first holds: two full armies of 100 and their bosses with room to spare. A full
    /// crowd doubles (up to NavCrowd::MAX_CAPACITY); Detour scans its whole capacity on every update, so
    /// a far larger start only costs time.
    static constexpr int DEFAULT_CAPACITY = 640;

    explicit NavigationSystem(World& world);
    ~NavigationSystem() override;

    void OnPhase(Phase phase, World& world) override;

    /// Agents a crowd made after the call first holds.
    void SetCrowdCapacity(int agents);
    int CrowdCapacity() const { return mCapacity; }

    /// The nearest mesh point of any surface within maxDistance across the ground.
    std::optional<Vector3> SamplePosition(Vector3 point, float maxDistance) const;
    /// Agents that stand on a mesh now.
    int PlacedAgentCount() const;
    int CrowdCount() const { return static_cast<int>(mCrowds.size()); }
    /// The crowd made for the index-th surface (0 <= index < CrowdCount()); benchmarks time it alone.
    NavCrowd& Crowd(int index) { return *mCrowds[static_cast<std::size_t>(index)].crowd; }
    /// Path requests handed to the crowds since the world began (re-plans included).
    long long PathRequestCount() const { return mPathRequests; }

    // Used by NavMeshSurface.
    void AddSurface(NavMeshSurface& surface);
    void RemoveSurface(NavMeshSurface& surface);

    // Used by NavMeshAgent.
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    bool SetDestination(NavMeshAgent& agent, Vector3 target);
    void SetNextPosition(NavMeshAgent& agent, Vector3 position);
    bool Warp(NavMeshAgent& agent, Vector3 position);
    void ResetPath(NavMeshAgent& agent);

  private:
    struct CrowdEntry {
        int id = 0;
        Ref<NavMeshSurface> surface;
        std::unique_ptr<NavCrowd> crowd;
    };

    NavCrowd* CrowdOf(const NavMeshAgent& agent) const;
    void Step(float dt);
    /// Asks for what the i-th agent of a pass will read; ReadBack also reads the agent's crowd entry.
    void Prefetch(std::size_t i, bool crowdEntries) const;
    void PlaceWaitingAgents();
    bool Place(NavMeshAgent& agent);
    void Unplace(NavMeshAgent& agent);
    void Teleport(NavMeshAgent& agent, NavCrowd& crowd, Vector3 onMesh);
    void Plan(NavMeshAgent& agent, NavCrowd& crowd, dtPolyRef ref);
    void StopAt(NavMeshAgent& agent, NavCrowd& crowd);
    void PushSettings(NavMeshAgent& agent, NavCrowd& crowd);
    void FollowObject(NavMeshAgent& agent, NavCrowd& crowd);
    void ResumeIfOutOfReach(NavMeshAgent& agent, NavCrowd& crowd);
    void ReadBack(NavMeshAgent& agent, NavCrowd& crowd);
    void MoveObject(NavMeshAgent& agent, float dt);

    std::vector<CrowdEntry> mCrowds;
    /// Registration order; the frame visits them in it. Every agent leaves through RemoveAgent (its
    /// OnDisable) before it is freed, so the list never holds a gone one.
    std::vector<NavMeshAgent*> mAgents;
    int mCapacity = DEFAULT_CAPACITY;
    long long mPathRequests = 0;
    int mNextCrowdId = 1;
    int mWaiting = 0;  ///< registered agents on no mesh
};

}  // namespace platform
