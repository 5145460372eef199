// The battle camera: eases toward the front line while nobody drags, and pans along the field when the
// player drags the battlefield.
#pragma once

#include <optional>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace platform {
class World;
namespace ui {
struct PointerEventData;
}
}  // namespace platform

/// Beside the Camera of "Main Camera" in a battle scene. It aims at the front line, but never more than
/// mMaxLead up the field from the player's foremost troops, so an army on the march stays in view. It only
/// moves the camera: nothing of the battle
/// reads where the camera is, so a battle plays the same with or without it.
class FrontLineCamera : public platform::Component {
  public:
    static constexpr int FOREMOST = 5;  ///< units of each side that make the front line

    float mPitch = 55.0f;        ///< degrees below the horizon the camera looks up the field
    float mWidthAcross = 30.0f;  ///< world units across the screen at the focus
    float mEaseRate = 2.5f;      ///< per real second: the share of the gap to the front line closed
    float mMinZ = -16.0f;        ///< world units: the focus stays between these along the field
    float mMaxZ = 116.0f;
    float mMaxSideways = 6.0f;         ///< world units the focus may stray from the field's middle
    float mMaxLead = 10.0f;            ///< world units the focus may run ahead of the player's front
    float mResumeSeconds = 2.0f;       ///< real seconds after a drag before following again
    float mPanUnitsPerScreen = 48.0f;  ///< world units a drag across the screen's width moves the focus
    bool mFollow = true;               ///< false leaves the camera where drags put it

    static void Describe(platform::FieldSet<FrontLineCamera>& f) {
        f.Field("mPitch", &FrontLineCamera::mPitch)
            .Field("mWidthAcross", &FrontLineCamera::mWidthAcross)
            .Field("mEaseRate", &FrontLineCamera::mEaseRate)
            .Field("mMinZ", &FrontLineCamera::mMinZ)
            .Field("mMaxZ", &FrontLineCamera::mMaxZ)
            .Field("mMaxSideways", &FrontLineCamera::mMaxSideways)
            .Field("mMaxLead", &FrontLineCamera::mMaxLead)
            .Field("mResumeSeconds", &FrontLineCamera::mResumeSeconds)
            .Field("mPanUnitsPerScreen", &FrontLineCamera::mPanUnitsPerScreen)
            .Field("mFollow", &FrontLineCamera::mFollow);
    }

    /// The mean position of the foremost living units of both sides: the few player units ("CELL_TAG")
    /// furthest up the field and the few enemy units and bosses ("VIRUS_TAG") furthest down it, each side
    /// weighing the same. A side with no unit out counts by its portals; while neither side has a unit
    /// out it is the player's portals. None when nothing is on the field.
    static std::optional<platform::Vector3> FrontLine(platform::World& world);

    /// Moves the focus along the field (world units, + up the field) and holds it there a while.
    void Pan(float worldUnits);
    platform::Vector3 Focus() const { return mFocus; }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    /// The mean of each side's foremost units (or portals), as FrontLine weighs them.
    struct Fronts {
        std::optional<platform::Vector3> player;
        std::optional<platform::Vector3> enemy;
    };
    static Fronts FrontsOf(platform::World& world);
    static std::optional<platform::Vector3> Combined(const Fronts& fronts);

    void Follow(float realSeconds);
    void PlaceCamera();
    void OnDrag(const platform::ui::PointerEventData& drag);

    platform::Vector3 mFocus{0.0f, 0.0f, 20.0f};  ///< the ground point at the middle of the screen
    bool mSnapped = false;                        ///< the focus has met the front line once
    double mLastPanAt = -1.0e9;                   ///< real seconds of the world at the last drag
    bool mListening = false;
    platform::Event<const platform::ui::PointerEventData&>::Id mDragSubscription = 0;
};
