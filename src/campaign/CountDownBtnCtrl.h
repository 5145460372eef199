// The cooldown of a skill or boost button: a counter that refills over the button's duration, shown as a
// fill.
#pragma once

#include "platform/core/Registry.h"

namespace platform::ui {
class Image;
}

/// Sits on the button's image (radial or linear fill). Ready while the counter is full; using the button
/// empties it and the fill grows back with game time, so a paused battle holds every cooldown.
class CountDownBtnCtrl : public platform::Component {
  public:
    float mDuration = 10.0f;  ///< game seconds from used to ready again
    float mCounter = 0.0f;    ///< game seconds refilled so far; mDuration when ready

    static void Describe(platform::FieldSet<CountDownBtnCtrl>& f) {
        f.Field("mDuration", &CountDownBtnCtrl::mDuration);
    }

    bool IsReady() const { return mCounter == mDuration; }
    /// Empties the counter; only when ready.
    void StartCounter();
    /// Full at once.
    void ResetCounter();
    /// One frame of refill of `deltaTime` game seconds (Update runs it with the frame time).
    void Advance(float deltaTime);

    void Awake() override;
    void Update() override;

  private:
    void SetFill(float amount);
};
