// Where the battle camera stands: the establishing view of the whole field before the battle, and the
// battle view that keeps the front line in the middle third with the objective ahead in sight.
#pragma once

#include <optional>

#include "platform/core/Math.h"

namespace battleFraming {

/// A camera looking up the field (+z) from behind, tilted down by `pitch`, `distance` world units back
/// along its view from the ground point `focus` at the middle of the screen.
struct Pose {
    platform::Vector3 focus;
    float pitch = 55.0f;     ///< degrees below the horizon
    float distance = 30.0f;  ///< world units from the camera to the focus
};

/// The screen the camera draws on: its vertical lens and the HUD bars that cover its top and bottom.
struct Lens {
    float fieldOfView = 60.0f;  ///< degrees, vertical
    float aspect = 0.5625f;     ///< width over height
    float topClear = 0.0f;      ///< share of the screen's height under the top bar
    float bottomClear = 0.0f;   ///< share of the screen's height under the bottom bar
};

/// What the battle view is asked to frame.
struct BattleAim {
    platform::Vector3 front;                     ///< the ground point to keep in the middle third
    std::optional<platform::Vector3> objective;  ///< a portal or the boss to keep in sight, if near
};

/// How the battle view leans when it has an objective to show.
struct BattleStyle {
    float pitch = 55.0f;           ///< degrees, with nothing ahead to show
    float lowPitch = 44.0f;        ///< degrees, when the objective is as far as it may be
    float widthAcross = 18.0f;     ///< world units across a portrait screen at the focus
    float wideWidth = 24.0f;       ///< world units across when the objective is as far as it may be
    float lowFront = 0.64f;        ///< share of the screen's height down to the front line at its lowest
    float objectiveHeight = 4.0f;  ///< world units of the objective that must show under the top bar
};

/// The world units from the camera to the focus that put `widthAcross` across the screen there; a screen
/// wider than a portrait one keeps the portrait's distance and shows more to the sides.
float DistanceForWidth(float widthAcross, const Lens& lens);

/// The camera's position and facing for a pose.
platform::Vector3 CameraPosition(const Pose& pose);
platform::Quaternion CameraRotation(const Pose& pose);

/// The z of the ground seen straight ahead at a share of the screen's height (0 top, 1 bottom); a
/// line that looks above the horizon sees no ground (none).
std::optional<float> GroundZAt(const Pose& pose, const Lens& lens, float heightShare);

/// The pose that shows the field from `nearZ` to `farZ` between the HUD bars, looking at `pitch`.
Pose Establishing(float nearZ, float farZ, float x, float pitch, const Lens& lens);

/// The pose that has the front line in the middle third and, when it can, the objective whole under the
/// top bar: it lowers the pitch and the front line only as far as the objective needs.
Pose Battle(const BattleAim& aim, const BattleStyle& style, const Lens& lens);

/// The share of the screen's height down to a ground point seen through a pose (0 top, 1 bottom); none
/// behind the camera.
std::optional<float> HeightShareOf(const Pose& pose, const Lens& lens, platform::Vector3 ground);

}  // namespace battleFraming
