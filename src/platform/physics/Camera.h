// The perspective camera: screen points to world rays and world points to screen points.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"
#include "platform/physics/Shapes.h"

namespace platform {

class World;

/// A camera's pose and lens, free of any object: what the renderer, the UI and the aiming ray share.
/// The camera looks along its forward (+z of its rotation) with y up. Screen points are pixels of the
/// given screen size, origin top-left, y down; the field of view is vertical, so a portrait screen
/// sees less to the sides than up and down.
struct CameraRig {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60.0f;  ///< degrees, vertical
    float nearClip = 0.3f;      ///< world units ahead of the camera where the picture starts
    float farClip = 1000.0f;    ///< world units ahead of the camera where it ends

    /// The ray from the near plane through the screen point, with a unit direction.
    Ray ScreenPointToRay(Vector2 screen, Vector2 screenSize) const;
    /// x, y: the screen point in pixels; z: the depth along the camera's forward in world units
    /// (0 or less: beside or behind the camera, where x and y mean nothing).
    Vector3 WorldToScreenPoint(Vector3 world, Vector2 screenSize) const;
    /// The world point seen at the screen point at depth `screen.z` along the forward.
    Vector3 ScreenToWorldPoint(Vector3 screen, Vector2 screenSize) const;
    /// Width over height of the screen (1 for a screen without size).
    static float Aspect(Vector2 screenSize);
};

/// A camera on an object: the object's position and rotation with the lens below.
class Camera : public Component {
  public:
    float mFieldOfView = 60.0f;     ///< degrees, vertical
    float mNearClipPlane = 0.3f;    ///< world units
    float mFarClipPlane = 1000.0f;  ///< world units

    static void Describe(FieldSet<Camera>& f) {
        f.Field("mFieldOfView", &Camera::mFieldOfView);
        f.Field("mNearClipPlane", &Camera::mNearClipPlane);
        f.Field("mFarClipPlane", &Camera::mFarClipPlane);
    }

    /// The pose and lens as they are now.
    CameraRig Rig() const;
    Ray ScreenPointToRay(Vector2 screen, Vector2 screenSize) const {
        return Rig().ScreenPointToRay(screen, screenSize);
    }
    Vector3 WorldToScreenPoint(Vector3 world, Vector2 screenSize) const {
        return Rig().WorldToScreenPoint(world, screenSize);
    }
    Vector3 ScreenToWorldPoint(Vector3 screen, Vector2 screenSize) const {
        return Rig().ScreenToWorldPoint(screen, screenSize);
    }

    /// The world's main camera (see PhysicsSystem::MainCamera), or null.
    static Camera* Main(World& world);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
