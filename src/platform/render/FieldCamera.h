// The battlefield camera: follows the front line, pans when the player drags, and gives the renderer
// the camera it draws through.
#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/physics/Camera.h"

namespace platform::render {

/// Put beside the Camera of the "Main Camera" to let the field camera move it. A scene without a
/// main camera is drawn through a default camera with these same defaults.
class CameraFollow : public Component {
  public:
    float mPitch = 55.0f;        ///< degrees below the horizon the camera looks up the field
    float mWidthAcross = 30.0f;  ///< world units across the screen at the focus point
    float mEaseRate = 2.5f;      ///< per second: the share of the gap to the front line closed each second
    float mMinZ = -16.0f;        ///< world units: the focus stays between these along the field
    float mMaxZ = 116.0f;
    float mResumeSeconds = 2.0f;  ///< real seconds after a drag before following the front line again
    bool mFollow = true;          ///< false leaves the camera where drags put it

    static void Describe(FieldSet<CameraFollow>& f) {
        f.Field("mPitch", &CameraFollow::mPitch)
            .Field("mWidthAcross", &CameraFollow::mWidthAcross)
            .Field("mEaseRate", &CameraFollow::mEaseRate)
            .Field("mMinZ", &CameraFollow::mMinZ)
            .Field("mMaxZ", &CameraFollow::mMaxZ)
            .Field("mResumeSeconds", &CameraFollow::mResumeSeconds)
            .Field("mFollow", &CameraFollow::mFollow);
    }

    void OnEnable() override;
    void OnDisable() override;
};

/// The mean position of the foremost units of both sides (FieldRoles): the few player units furthest up
/// the field and the few enemy units furthest down it. Structures count only when a side has no units.
/// None when neither side has anything on the field.
std::optional<Vector3> FrontLine(World& world);

class FieldCamera : public WorldSystem {
  public:
    static constexpr SystemSlot SLOT = SystemSlot::Camera;
    static constexpr int FOREMOST = 5;  ///< units of each side that make the front line

    explicit FieldCamera(World& world);

    /// Late update: eases the focus toward the front line and places the followed camera.
    void OnPhase(Phase phase, World& world) override;

    /// The camera to draw through on a screen of that size: the main camera when the scene has one,
    /// else the default camera at the focus.
    CameraRig Rig(Vector2 screenSize) const;
    /// Moves the focus along the field by a drag (world units, + up the field) and holds it there a
    /// while before following again.
    void Pan(float worldUnits);
    Vector3 Focus() const { return mFocus; }
    /// Puts the focus straight on the front line (the first frame of a battle, screenshots).
    void SnapToFrontLine();

    void Register(CameraFollow& follow) { mSettings.Reset(&follow); }
    void Unregister(CameraFollow& follow);

  private:
    const CameraFollow& Settings() const;
    void Follow(float realSeconds);
    void PlaceFollowedCamera();

    World& mWorld;
    Ref<CameraFollow> mSettings;
    CameraFollow mDefaults;  ///< used while no main camera carries its own settings
    Vector3 mFocus{0.0f, 0.0f, 20.0f};
    bool mSnapped = false;       ///< the focus has met the front line once
    double mLastPanAt = -1.0e9;  ///< real seconds of the world at the last drag
};

}  // namespace platform::render
