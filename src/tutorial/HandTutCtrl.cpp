// The pointing hand of the troop screens.
#include "tutorial/HandTutCtrl.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/io/Preferences.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "tutorial/TutorialPrefs.h"

// Walks a hand through a list of steps, each placed at a fixed point or over a named object.
// ActiveTutSequence starts at step 0, OnNextStep hides the drawing and schedules ShowAtStep after
// a pause, and LateUpdate places the hand again while the step names an object. mImageWanted keeps
// LateUpdate from showing the drawing during that pause. The longer of the two lists sets the
// number of steps, so either may be the shorter one.
int HandTutCtrl::PointCount() const {
    return static_cast<int>(std::max(mListPoint.size(), mListTarget.size()));
}

platform::GameObject* HandTutCtrl::Image() const {
    if (platform::GameObject* image = mHandImage.Get()) return image;
    return platform::ChildAt(&GetGameObject(), 0);
}

bool HandTutCtrl::IsDone() {
    return tutorial::ReadGuideDone(DONE_KEY);
}

void HandTutCtrl::ActiveTutSequence() {
    // A ShowAtStep still pending from an earlier walk would otherwise fire during the new one.
    CancelInvoke();
    mStep = 0;
    if (PointCount() == 0) return;
    GetGameObject().SetActive(true);
    ShowAtStep();
}

void HandTutCtrl::OnNextStep() {
    const int last = PointCount() - 1;
    if (mStep < last) {
        mImageWanted = false;
        platform::SetShown(Image(), false);
        mStep += 1;
        // Two quick calls leave a single pending ShowAtStep, which shows the later step after a
        // full pause counted from the second call.
        CancelInvoke();
        Invoke(&HandTutCtrl::ShowAtStep, NEXT_POINT_DELAY);
        return;
    }
    CancelInvoke();
    mImageWanted = false;
    GetGameObject().SetActive(false);
    // Written only when the last step is acted on, so a walk broken off earlier does not mark the
    // guide done.
    platform::Preferences::SetInt(DONE_KEY, 1);
}

void HandTutCtrl::ShowAtStep() {
    if (mStep >= PointCount()) {
        GetGameObject().SetActive(false);
        return;
    }
    mImageWanted = true;
    platform::SetShown(Image(), PlaceAtStep());
}

void HandTutCtrl::LateUpdate() {
    // A pointed-at object moves with its screen's slide, or goes with its screen: the hand follows it.
    if (mStep < static_cast<int>(mListTarget.size()) && !mListTarget[mStep].empty()) {
        const bool seen = PlaceAtStep();
        platform::SetShown(Image(), mImageWanted && seen);
    }
}

bool HandTutCtrl::PlaceAtStep() {
    auto* rect = GetGameObject().GetComponent<platform::ui::RectTransform>();
    if (!rect) return false;
    if (mStep < static_cast<int>(mListTarget.size()) && !mListTarget[mStep].empty()) {
        platform::GameObject* target = GetWorld().FindIncludingInactive(mListTarget[mStep]);
        const auto* targetRect = target ? target->GetComponent<platform::ui::RectTransform>() : nullptr;
        platform::Transform* parent = GetTransform().Parent();
        const platform::Vector2 screen = platform::Screen::Size();
        const std::optional<platform::Vector2> pivot =
            targetRect && target->ActiveInHierarchy() ? targetRect->ScreenPivot(screen) : std::nullopt;
        const std::optional<platform::Vector2> local =
            pivot && parent ? platform::ui::ScreenToLocal(parent->GetGameObject(), *pivot, screen)
                            : std::nullopt;
        if (local) {
            // The converted position is applied with both anchors at zero, so it does not depend
            // on the anchors the hand had before.
            rect->mAnchorMin = {0.0f, 0.0f};
            rect->mAnchorMax = {0.0f, 0.0f};
            rect->mAnchoredPosition = *local + mTargetOffset;
            return true;
        }
        return false;
    }
    // A step beyond the end of mListPoint leaves the hand where it was.
    if (mStep < static_cast<int>(mListPoint.size())) rect->mAnchoredPosition = mListPoint[mStep];
    return true;
}
