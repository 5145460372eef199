// Registration of the physics component types.
#include "platform/physics/RegisterPhysics.h"

#include "platform/physics/Camera.h"
#include "platform/physics/Collider.h"

namespace platform {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<Camera>("Camera");
}

}  // namespace platform
