// Registers the animation module's component types by name.
#include "platform/anim/RegisterAnim.h"

#include "platform/anim/Animator.h"

namespace platform {

void RegisterAnimComponents(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator");
}

}  // namespace platform
