// The pointing hand that walks the player through the troop screens, one point per action.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "progression/TutorialPointer.h"

class HandTutCtrl : public platform::Component, public TutorialPointer {
  public:
    static constexpr float NEXT_POINT_DELAY = 0.6f;  ///< seconds the hand is away between two points
    static constexpr const char* DONE_KEY = "TUT_INIT_TROOP";

    /// Where the hand points, step by step: canvas units in the hand's parent (its anchored position).
    std::vector<platform::Vector2> mListPoint;
    /// For step i, when given: the scene path of the object the hand points at instead of point i, so
    /// the hand follows the screen's layout; while that object is hidden the hand is too.
    std::vector<std::string> mListTarget;
    platform::Vector2 mTargetOffset;  ///< canvas units from a pointed-at object's centre to the hand's pivot
    platform::Ref<platform::GameObject> mHandImage;  ///< the drawing; the first child when not set
    int mStep = 0;

    static void Describe(platform::FieldSet<HandTutCtrl>& f) {
        f.Field("mListPoint", &HandTutCtrl::mListPoint)
            .Field("mListTarget", &HandTutCtrl::mListTarget)
            .Field("mTargetOffset", &HandTutCtrl::mTargetOffset)
            .Field("mHandImage", &HandTutCtrl::mHandImage);
    }

    /// Starts the walk at its first point.
    void ActiveTutSequence();
    /// The player did what the hand pointed at: on to the next point, or away after the last one.
    void OnNextStep() override;
    /// True once the hand has reached its last point on this installation.
    static bool IsDone();

    void LateUpdate() override;

  private:
    void ShowAtStep();
    /// Places the hand for the current step; false when its object is not on screen.
    bool PlaceAtStep();
    platform::GameObject* Image() const;
    int PointCount() const;

    bool mImageWanted = false;  ///< the drawing shows (not between two points)
};
