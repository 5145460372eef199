// The battle camera: an establishing view of the whole field before the battle, then the front line in the
// middle third with the objective ahead in sight, the boss's entry shown, a shake on heavy blows, and a pan
// along the field when the player drags the battlefield.
#pragma once

#include <optional>
#include <vector>

#include "campaign/BattleFraming.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace platform {
class World;
namespace ui {
struct PointerEventData;
}
}  // namespace platform

/// Beside the Camera of "Main Camera" in a battle scene. Before the battle it shows the field from the
/// player's portals to the enemy's; once the battle runs it eases to the battle view: the front line in the
/// middle third of the screen, never more than mMaxLead up the field from the player's foremost troops, and
/// the nearest enemy portal or the boss whole under the top bar when it is within mObjectiveReach of it. It
/// only moves the camera: nothing of the battle reads where the camera is, so a battle plays the same with
/// or without it.
class FrontLineCamera : public platform::Component {
  public:
    static constexpr int FOREMOST = 5;  ///< units of each side that make the front line
    /// Shares of the screen's height the battle HUD's bars cover of 1920: the top bar hangs 53 below the
    /// top and is 140 tall, the bottom bar is 260 tall.
    static constexpr float TOP_BAR_SHARE = (53.0f + 140.0f) / 1920.0f;
    static constexpr float BOTTOM_BAR_SHARE = 260.0f / 1920.0f;

    float mPitch = 55.0f;           ///< degrees below the horizon the battle view looks up the field
    float mLowPitch = 44.0f;        ///< degrees: the flattest it leans to show a far objective
    float mWidthAcross = 18.0f;     ///< world units across a portrait screen at the focus
    float mWideWidth = 24.0f;       ///< world units across at the focus when showing a far objective
    float mEstablishPitch = 58.0f;  ///< degrees, of the view before the battle
    float mEaseRate = 2.5f;         ///< per real second: the share of the gap to the target closed
    float mMinZ = -16.0f;           ///< world units: the focus stays between these along the field
    float mMaxZ = 120.0f;
    float mMaxSideways = 6.0f;         ///< world units the focus may stray from the field's middle
    float mMaxLead = 2.0f;             ///< world units the focus may run ahead of the player's front
    float mObjectiveReach = 40.0f;     ///< world units ahead of the front within which the objective shows
    float mBossShowSeconds = 3.0f;     ///< game seconds the camera watches a boss arrive
    float mResumeSeconds = 2.0f;       ///< real seconds after a drag before following again
    float mPanUnitsPerScreen = 48.0f;  ///< world units a drag across the screen's width moves the focus
    float mShakeSeconds = 0.35f;       ///< real seconds a shake takes to die away
    float mShakeUnits = 0.45f;         ///< world units a full-strength shake moves the camera
    bool mFollow = true;               ///< false leaves the camera where drags put it

    static void Describe(platform::FieldSet<FrontLineCamera>& f) {
        f.Field("mPitch", &FrontLineCamera::mPitch)
            .Field("mLowPitch", &FrontLineCamera::mLowPitch)
            .Field("mWidthAcross", &FrontLineCamera::mWidthAcross)
            .Field("mWideWidth", &FrontLineCamera::mWideWidth)
            .Field("mEstablishPitch", &FrontLineCamera::mEstablishPitch)
            .Field("mEaseRate", &FrontLineCamera::mEaseRate)
            .Field("mMinZ", &FrontLineCamera::mMinZ)
            .Field("mMaxZ", &FrontLineCamera::mMaxZ)
            .Field("mMaxSideways", &FrontLineCamera::mMaxSideways)
            .Field("mMaxLead", &FrontLineCamera::mMaxLead)
            .Field("mObjectiveReach", &FrontLineCamera::mObjectiveReach)
            .Field("mBossShowSeconds", &FrontLineCamera::mBossShowSeconds)
            .Field("mResumeSeconds", &FrontLineCamera::mResumeSeconds)
            .Field("mPanUnitsPerScreen", &FrontLineCamera::mPanUnitsPerScreen)
            .Field("mShakeSeconds", &FrontLineCamera::mShakeSeconds)
            .Field("mShakeUnits", &FrontLineCamera::mShakeUnits)
            .Field("mFollow", &FrontLineCamera::mFollow);
    }

    /// Fired once for every boss that comes onto the field, when the camera turns to it.
    platform::Event<platform::GameObject&> onBossEntered;

    /// The mean position of the foremost living units of both sides: the few player units ("CELL_TAG")
    /// furthest up the field and the few enemy units and bosses ("VIRUS_TAG") furthest down it, each side
    /// weighing the same. A side with no unit out counts by its portals; while neither side has a unit
    /// out it is the player's portals. None when nothing is on the field.
    static std::optional<platform::Vector3> FrontLine(platform::World& world);
    /// The mean of the enemy's foremost living units (or its portals while none is out).
    static std::optional<platform::Vector3> EnemyFront(platform::World& world);
    /// The front line the battle view keeps in its middle third: FrontLine, held back to maxLead world
    /// units up the field from the player's foremost troops while the armies are still far apart.
    static std::optional<platform::Vector3> FollowedFront(platform::World& world, float maxLead);

    /// Moves the focus along the field (world units, + up the field) and holds it there a while.
    void Pan(float worldUnits);
    /// A short shake of the camera, 0..1 of full strength; a stronger one under way is kept. Does nothing
    /// while the player has the shake off.
    void Shake(float strength);
    platform::Vector3 Focus() const { return mPose.focus; }
    const battleFraming::Pose& CurrentPose() const { return mPose; }
    /// The lens of the main camera on the current screen, with the HUD bars' shares.
    battleFraming::Lens CurrentLens() const;
    /// The camera is on the establishing view (or easing toward it): the battle has not started.
    bool Establishing() const { return mEstablishing; }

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

    std::optional<battleFraming::Pose> Target();
    std::optional<battleFraming::Pose> EstablishingTarget() const;
    std::optional<battleFraming::Pose> BattleTarget();
    /// What the view keeps in sight ahead of the front, within mObjectiveReach: the nearest open enemy
    /// portal or living boss, or the enemy's front when that is further still (so both show); none when
    /// nothing is that near.
    std::optional<platform::Vector3> Objective(platform::Vector3 front) const;
    platform::GameObject* ArrivingBoss();
    void Follow(float realSeconds);
    void PlaceCamera();
    platform::Vector3 ShakeOffset() const;
    void OnDrag(const platform::ui::PointerEventData& drag);

    battleFraming::Pose mPose{{0.0f, 0.0f, 20.0f}, 55.0f, 30.0f};  ///< where the camera is now
    bool mSnapped = false;                                         ///< the camera has met its target once
    bool mEstablishing = false;
    double mLastPanAt = -1.0e9;                   ///< real seconds of the world at the last drag
    std::vector<unsigned long long> mSeenBosses;  ///< object ids of the bosses already shown
    platform::Ref<platform::GameObject> mShownBoss;
    double mBossShowUntil = -1.0;  ///< game seconds the camera watches mShownBoss until
    float mShakeStrength = 0.0f;   ///< 0..1 at mShakeAt
    double mShakeAt = -1.0e9;      ///< real seconds the latest shake started
    bool mListening = false;
    platform::Event<const platform::ui::PointerEventData&>::Id mDragSubscription = 0;
};
