// The battle camera's poses, worked out on the ground plane of the field.
#include "campaign/BattleFraming.h"

#include <algorithm>
#include <cmath>

namespace battleFraming {
namespace {

using platform::Vector3;

constexpr float PORTRAIT_ASPECT = 0.5625f;  ///< the 540 × 960 screen the views are framed for
constexpr int SEARCH_STEPS = 14;            ///< halvings of the lean searched for an objective

float TanHalf(const Lens& lens) {
    return std::tan(lens.fieldOfView * platform::DEG2RAD * 0.5f);
}

/// Radians above the middle of the screen of the line through a share of its height.
float AngleAboveMiddle(float heightShare, const Lens& lens) {
    return std::atan(TanHalf(lens) * (1.0f - 2.0f * heightShare));
}

Vector3 Forward(float pitchDegrees) {
    const float p = pitchDegrees * platform::DEG2RAD;
    return {0.0f, -std::sin(p), std::cos(p)};
}

Vector3 Up(float pitchDegrees) {
    const float p = pitchDegrees * platform::DEG2RAD;
    return {0.0f, std::cos(p), std::sin(p)};
}

/// World units along the field from the camera to the ground seen at a share of the screen's height, per
/// unit of distance; none above the horizon.
std::optional<float> ReachPerDistance(float pitchDegrees, float heightShare, const Lens& lens) {
    const float p = pitchDegrees * platform::DEG2RAD;
    const float below = p - AngleAboveMiddle(heightShare, lens);
    if (below <= 1e-3f) return std::nullopt;
    return std::sin(p) / std::tan(below);
}

Pose Leaning(const BattleAim& aim, const BattleStyle& style, const Lens& lens, float lean) {
    Pose pose;
    pose.pitch = style.pitch + (style.lowPitch - style.pitch) * lean;
    pose.distance = DistanceForWidth(style.widthAcross + (style.wideWidth - style.widthAcross) * lean, lens);
    const float frontShare = 0.5f + (style.lowFront - 0.5f) * lean;
    const float cameraBack = pose.distance * std::cos(pose.pitch * platform::DEG2RAD);
    const float reach = ReachPerDistance(pose.pitch, frontShare, lens).value_or(0.0f) * pose.distance;
    // The camera stands so the front line is seen at frontShare; the focus is ahead of the camera.
    pose.focus = {aim.front.x, 0.0f, aim.front.z - reach + cameraBack};
    return pose;
}

bool ShowsObjective(const Pose& pose, const Lens& lens, const BattleAim& aim, float height) {
    const std::optional<float> top = HeightShareOf(pose, lens, *aim.objective + Vector3{0.0f, height, 0.0f});
    return top && *top >= lens.topClear + 0.01f;
}

}  // namespace

float DistanceForWidth(float widthAcross, const Lens& lens) {
    const float aspect = std::min(std::max(lens.aspect, 0.1f), PORTRAIT_ASPECT);
    return widthAcross * 0.5f / std::max(1e-4f, TanHalf(lens) * aspect);
}

Vector3 CameraPosition(const Pose& pose) {
    return pose.focus - Forward(pose.pitch) * pose.distance;
}

platform::Quaternion CameraRotation(const Pose& pose) {
    return platform::Quaternion::LookRotation(Forward(pose.pitch));
}

std::optional<float> GroundZAt(const Pose& pose, const Lens& lens, float heightShare) {
    const std::optional<float> reach = ReachPerDistance(pose.pitch, heightShare, lens);
    if (!reach) return std::nullopt;
    return CameraPosition(pose).z + *reach * pose.distance;
}

std::optional<float> HeightShareOf(const Pose& pose, const Lens& lens, Vector3 ground) {
    const Vector3 v = ground - CameraPosition(pose);
    const float depth = Vector3::Dot(v, Forward(pose.pitch));
    if (depth <= 1e-3f) return std::nullopt;
    const float up = Vector3::Dot(v, Up(pose.pitch));
    return 0.5f - up / depth / (2.0f * TanHalf(lens));
}

Pose Establishing(float nearZ, float farZ, float x, float pitch, const Lens& lens) {
    Pose pose;
    pose.pitch = pitch;
    const std::optional<float> top = ReachPerDistance(pitch, lens.topClear, lens);
    const std::optional<float> bottom = ReachPerDistance(pitch, 1.0f - lens.bottomClear, lens);
    const float perDistance = top && bottom ? std::max(1e-3f, *top - *bottom) : 1.0f;
    pose.distance = std::max(1.0f, (farZ - nearZ) / perDistance);
    const float cameraZ = nearZ - bottom.value_or(0.0f) * pose.distance;
    pose.focus = {x, 0.0f, cameraZ + pose.distance * std::cos(pitch * platform::DEG2RAD)};
    return pose;
}

Pose Battle(const BattleAim& aim, const BattleStyle& style, const Lens& lens) {
    Pose upright = Leaning(aim, style, lens, 0.0f);
    if (!aim.objective || ShowsObjective(upright, lens, aim, style.objectiveHeight)) return upright;
    const Pose lowest = Leaning(aim, style, lens, 1.0f);
    if (!ShowsObjective(lowest, lens, aim, style.objectiveHeight)) return lowest;
    // The least lean that shows the objective: the front line stays as near the middle as it can.
    float shown = 1.0f;
    float hidden = 0.0f;
    for (int i = 0; i < SEARCH_STEPS; ++i) {
        const float mid = (shown + hidden) * 0.5f;
        if (ShowsObjective(Leaning(aim, style, lens, mid), lens, aim, style.objectiveHeight)) {
            shown = mid;
        } else {
            hidden = mid;
        }
    }
    return Leaning(aim, style, lens, shown);
}

}  // namespace battleFraming
