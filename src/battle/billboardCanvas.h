// Keeps a world-space label (a portal's bars, a unit's name plate) turned toward the main camera.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace platform {
class Camera;
}

class billboardCanvas : public platform::Component {
  public:
    platform::Ref<platform::Camera> _mainCam;  ///< the main camera, found at start

    /// Turns the object to look at the camera's position, world up as up.
    void FaceCamera(const platform::Vector3& cameraPosition);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

  private:
    bool mRegistered = false;
};
