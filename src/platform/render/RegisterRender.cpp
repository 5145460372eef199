// Registers the render module's component types.
#include "platform/render/RegisterRender.h"

#include "platform/render/FieldCamera.h"

namespace platform::render {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<CameraFollow>("CameraFollow");
}

}  // namespace platform::render
