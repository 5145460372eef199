// The picture's projection: a camera rig on a screen of a given size, with what drawing needs from it.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Camera.h"

namespace platform::render {

/// A world point on the screen: pixels (top-left origin, y down) and the depth along the camera's
/// forward in world units.
struct ScreenPoint {
    Vector2 pixel;
    float depth = 0.0f;
};

/// The camera as the renderer uses it for one frame: the same projection as `CameraRig`, with the
/// inverse rotation and the focal length worked out once.
class View {
  public:
    View() : View(CameraRig{}, {1.0f, 1.0f}) {}
    View(const CameraRig& rig, Vector2 screenSize);

    /// The default battlefield camera: looking up the field (+z) at `pitchDegrees` below the horizon at
    /// `focus`, from far enough that `widthAcross` world units fill the screen's width there.
    static CameraRig LookingAt(Vector3 focus, float pitchDegrees, float widthAcross, float fieldOfView,
                               Vector2 screenSize);

    const CameraRig& Rig() const { return mRig; }
    Vector2 ScreenSize() const { return mScreen; }

    /// A world point in the camera's own space (x right, y up, z forward).
    Vector3 ToCamera(Vector3 world) const { return mInverse * (world - mRig.position); }
    /// A point of camera space on the screen; only for points in front of the near plane.
    Vector2 CameraToScreen(Vector3 cameraPoint) const;
    /// None for points behind the near plane.
    std::optional<ScreenPoint> Project(Vector3 world) const;
    /// Pixels one world unit spans at a depth.
    float PixelsPerUnit(float depth) const { return depth > 1e-4f ? mFocal / depth : 0.0f; }
    /// The ray from the camera through a screen pixel.
    Ray ScreenRay(Vector2 pixel) const { return mRig.ScreenPointToRay(pixel, mScreen); }
    /// Where the ray through a pixel meets the ground plane y = height; none when it looks above it.
    std::optional<Vector3> GroundAt(Vector2 pixel, float height = 0.0f) const;

    /// The polygon's part in front of the near plane, on the screen (ground patches that reach behind
    /// the camera). `out` is refilled; fewer than 3 points means nothing is visible.
    void ProjectClipped(std::span<const Vector3> world, std::vector<Vector2>& out) const;

  private:
    CameraRig mRig;
    Vector2 mScreen;
    Quaternion mInverse;
    float mFocal = 1.0f;                        ///< pixels per world unit at depth 1
    mutable std::vector<Vector3> mClipScratch;  ///< camera-space points of the polygon being clipped
};

}  // namespace platform::render
