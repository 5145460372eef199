// NavMeshAgent: its editor-set fields and the calls it hands to the navigation system.
#include "platform/nav/NavMeshAgent.h"

#include "platform/core/World.h"
#include "platform/nav/NavigationSystem.h"

namespace platform {

// Registers the agent with the navigation system and passes movement requests on to it; the system
// does the crowd work and writes the results into the agent's private fields. Registration in
// OnEnable sets mRegistered and mSystem, so before it and after OnDisable the movement calls do
// nothing, and those with a result return false.
void NavMeshAgent::Describe(FieldSet<NavMeshAgent>& f) {
    f.Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("avoidanceQuality", &NavMeshAgent::avoidanceQuality)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation);
}

void NavMeshAgent::OnEnable() {
    GetWorld().System<NavigationSystem>().AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (auto* nav = GetWorld().FindSystem<NavigationSystem>()) nav->RemoveAgent(*this);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    // An unregistered agent forgets the target. A registered one on no mesh also gets false, but
    // the system keeps the target for when it is placed.
    if (!mRegistered) return false;
    return mSystem->SetDestination(*this, target);
}

void NavMeshAgent::SetNextPosition(Vector3 position) {
    if (mRegistered) mSystem->SetNextPosition(*this, position);
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!mRegistered) return false;
    return mSystem->Warp(*this, position);
}

void NavMeshAgent::ResetPath() {
    if (mRegistered) mSystem->ResetPath(*this);
}

}  // namespace platform
