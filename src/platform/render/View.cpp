// The picture's projection.
#include "platform/render/View.h"

#include <algorithm>
#include <cmath>

namespace platform::render {

// Turns world points into pixels by moving them into camera space and dividing by depth, and goes
// back from a pixel to the ground along a ray. The inverse rotation and focal length are fixed at
// construction, so a changed rig or screen size needs a new View.
View::View(const CameraRig& rig, Vector2 screenSize)
    : mRig(rig), mScreen(screenSize), mInverse(rig.rotation.Inverse()) {
    // The clamp keeps the tangent finite and above zero. A 90° field of view on a screen 1000
    // pixels high gives a focal length of 500.
    const float tanHalf = std::tan(std::clamp(rig.fieldOfView, 1.0f, 170.0f) * DEG2RAD * 0.5f);
    mFocal = std::max(1.0f, screenSize.y) * 0.5f / tanHalf;
}

CameraRig View::LookingAt(Vector3 focus, float pitchDegrees, float widthAcross, float fieldOfView,
                          Vector2 screenSize) {
    const float pitch = pitchDegrees * DEG2RAD;
    const Vector3 forward{0.0f, -std::sin(pitch), std::cos(pitch)};
    const float tanHalf = std::tan(fieldOfView * DEG2RAD * 0.5f);
    // Half the width over the tangent of the horizontal half-angle: 20 units across at 90° and
    // aspect 0.5 gives 10 / 0.5 = 20.
    const float distance = widthAcross * 0.5f / (tanHalf * CameraRig::Aspect(screenSize));
    CameraRig rig;
    rig.rotation = Quaternion::LookRotation(forward);
    rig.position = focus - forward * distance;
    rig.fieldOfView = fieldOfView;
    return rig;
}

Vector2 View::CameraToScreen(Vector3 p) const {
    const float inv = mFocal / p.z;
    return {mScreen.x * 0.5f + p.x * inv, mScreen.y * 0.5f - p.y * inv};
}

std::optional<ScreenPoint> View::Project(Vector3 world) const {
    const Vector3 p = ToCamera(world);
    if (p.z < mRig.nearClip) return std::nullopt;
    return ScreenPoint{CameraToScreen(p), p.z};
}

std::optional<Vector3> View::GroundAt(Vector2 pixel, float height) const {
    const Ray ray = ScreenRay(pixel);
    // A nearly level ray would divide by almost zero.
    if (std::fabs(ray.direction.y) < 1e-6f) return std::nullopt;
    const float t = (height - ray.origin.y) / ray.direction.y;
    if (t <= 0.0f) return std::nullopt;
    return ray.origin + ray.direction * t;
}

void View::ProjectClipped(std::span<const Vector3> world, std::vector<Vector2>& out) const {
    out.clear();
    mClipScratch.clear();
    // Clipping happens before projection, because dividing by a depth at or behind the camera
    // gives no usable pixel. The shared scratch means one View must not run this on two threads at
    // once.
    for (const Vector3& w : world) mClipScratch.push_back(ToCamera(w));
    const float nearZ = mRig.nearClip;
    const std::size_t n = mClipScratch.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 a = mClipScratch[i];
        const Vector3 b = mClipScratch[(i + 1) % n];
        const bool aIn = a.z >= nearZ;
        const bool bIn = b.z >= nearZ;
        if (aIn) out.push_back(CameraToScreen(a));
        if (aIn != bIn) {
            // With nearZ = 1, a.z = 3 and b.z = -1, t is 0.5.
            const float t = (nearZ - a.z) / (b.z - a.z);
            out.push_back(CameraToScreen(Vector3::LerpUnclamped(a, b, t)));
        }
    }
}

}  // namespace platform::render
