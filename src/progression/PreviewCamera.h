// The main camera lent to a live preview (troop, formation, commander): while the preview is shown the
// camera looks at it from the preview's "CameraPoint", and it goes back where it was when it is hidden.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace platform {
class Camera;
}

/// On the preview's root. The menus that show a preview cover the rest of the main scene's world, so the
/// camera only has to be turned toward the preview, and no second picture is needed.
class PreviewCamera : public platform::Component {
  public:
    platform::Ref<platform::GameObject> mCameraPoint;  ///< where the camera stands; child "CameraPoint"
    float mFieldOfView = 40.0f;                        ///< degrees, vertical, while lent

    static void Describe(platform::FieldSet<PreviewCamera>& f);

    bool IsHolding() const { return static_cast<bool>(mCamera); }

    /// Lent from the first late update on, so that a copy removed in the frame it was made never takes it.
    void LateUpdate() override;
    void OnDisable() override;

  private:
    platform::Ref<platform::Camera> mCamera;  ///< the camera while lent to this preview
    platform::Vector3 mSavedPosition;
    platform::Quaternion mSavedRotation;
    float mSavedFieldOfView = 60.0f;
};
