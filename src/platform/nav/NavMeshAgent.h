// NavMeshAgent: a path-following mover over the battlefield's navigation mesh, one agent of its crowd.
#pragma once

#include <DetourNavMesh.h>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace platform {

class NavigationSystem;

/// Walks its object to a destination over the navigation mesh, steering around the other agents of the
/// crowd. The plain fields are read by the navigation system once per frame, so a change made during
/// Update takes effect in the same frame's navigation phase.
///
/// While enabled the agent stands on the mesh nearest its object (it is placed there when enabled, or as
/// soon as a mesh exists); disabling it takes it out of the crowd and leaves the object where it is.
/// Stopping is ours: once the remaining path is within `stoppingDistance` the agent halts and drops its
/// path; setting a destination further away than that starts it again.
class NavMeshAgent : public Component {
  public:
    float speed = 3.5f;             ///< world units per second; the top speed along the path, 0 holds it
    float angularSpeed = 360.0f;    ///< degrees per second the object turns toward its motion
    float acceleration = 8.0f;      ///< world units per second squared
    float stoppingDistance = 0.0f;  ///< world units; the agent halts once its remaining path is within it
    float radius = 0.5f;            ///< world units; other agents keep at least the sum of both radii away
    float height = 2.0f;            ///< world units
    int avoidanceQuality = 0;       ///< 0 (cheapest, for big battles) .. 3 (smoothest) avoidance sampling
    bool isStopped = false;         ///< holds the agent on its path without dropping it
    bool updatePosition = true;     ///< the agent moves its object; off, only nextPosition moves
    bool updateRotation = true;     ///< the agent turns its object toward the way it walks

    static void Describe(FieldSet<NavMeshAgent>& f);

    /// Plans a path to the point of the mesh nearest `target`. False when the agent is not on a mesh
    /// (disabled, or no mesh near it) or no mesh point is near the target. A target that moved only a
    /// little since the last plan slides the end of the current path instead of planning again.
    bool SetDestination(Vector3 target);
    /// The last destination asked for.
    Vector3 destination() const { return mDestination; }
    /// World units along the path from the agent to its destination; while the path is still being
    /// planned, the straight distance that is left after the part already known.
    float remainingDistance() const { return mRemaining; }
    /// True from a new path request until the crowd has planned all of it.
    bool pathPending() const { return mPathPending; }
    /// True while the agent follows a path; false once it stopped at its destination or has none.
    bool hasPath() const { return mMoving; }
    /// World units per second.
    Vector3 velocity() const { return mVelocity; }
    /// The agent's own position on the mesh; equal to its object's position while updatePosition is on.
    Vector3 nextPosition() const { return mPosition; }
    /// Moves the agent's own position across the mesh toward `position` (the object follows when
    /// updatePosition is on); a far jump is a Warp that keeps the destination.
    void SetNextPosition(Vector3 position);
    /// Puts the agent at the mesh point nearest `position` and drops its path. False when no mesh is near.
    bool Warp(Vector3 position);
    /// Drops the path; the agent halts where it is.
    void ResetPath();
    bool isOnNavMesh() const { return mSlot >= 0; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class NavigationSystem;

    /// What the crowd was last told, so that unchanged settings cost nothing per frame.
    struct Applied {
        float speed = -1.0f;
        float acceleration = -1.0f;
        float radius = -1.0f;
        float height = -1.0f;
        int avoidanceQuality = -1;
    };

    /// The last destination snapped onto a crowd's mesh, and what the mesh gave for it.
    struct Snap {
        int crowdId = 0;  ///< 0: none yet (crowd ids start at 1)
        Vector3 target;
        Vector3 goal;
        dtPolyRef ref = 0;
    };

    int mCrowdId = 0;          ///< the crowd the agent walks in; 0 while it is on no mesh
    int mSlot = -1;            ///< index in that crowd's agent pool; −1 while on no mesh
    bool mRegistered = false;  ///< known to the navigation system (enabled and active)
    /// The system that knows the agent while mRegistered: units ask for their destination every frame.
    NavigationSystem* mSystem = nullptr;
    bool mHasDestination = false;
    bool mMoving = false;  ///< a move request is live in the crowd
    bool mPathPending = false;
    bool mKeepPosition = false;  ///< placement uses mPosition instead of the object (a rebuilt mesh)
    bool mFollowing = false;     ///< updatePosition was on when the agent last moved its object
    bool mWarned = false;        ///< the agent said once why it could not be placed
    Vector3 mDestination;        ///< as asked
    Vector3 mGoal;               ///< the destination snapped onto the mesh
    Vector3 mPlannedGoal;        ///< mGoal at the last full path request
    Vector3 mPosition;           ///< nextPosition
    Vector3 mVelocity;
    Vector3 mWrittenPosition;  ///< object position right after the agent last moved it
    Snap mLastSnap;
    float mRemaining = 0.0f;
    Applied mApplied;
};

}  // namespace platform
