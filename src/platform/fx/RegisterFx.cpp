// Registers the effect and sound-source component types by name.
#include "platform/fx/RegisterFx.h"

#include "platform/fx/AudioSource.h"
#include "platform/fx/ParticleEffect.h"

namespace platform {

void RegisterFxComponents(ComponentRegistry& registry) {
    registry.Register<ParticleEffect>("ParticleEffect");
    registry.Register<AudioSource>("AudioSource");
}

}  // namespace platform
