// Registers every component type of the engine layer.
#include "platform/EngineComponents.h"

#include "platform/anim/RegisterAnim.h"
#include "platform/fx/Figure.h"
#include "platform/fx/RegisterFx.h"
#include "platform/nav/RegisterNav.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/ui/RegisterUi.h"

namespace platform {

// Fills one registry by handing it to the registration function of each engine area in turn.
// Figures have their own call beside the other effects, and a new area must be added here.
void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterAnimComponents(registry);
    RegisterFxComponents(registry);
    RegisterFigureComponents(registry);
    RegisterNavComponents(registry);
    RegisterPhysicsComponents(registry);
    ui::RegisterUiComponents(registry);
}

}  // namespace platform
