// How a figure stands this frame, worked out from its animator's state and time.
#pragma once

#include <string_view>

namespace platform {
class Animator;
}

namespace platform::render {

enum class Action { Idle, Run, Attack, Hit, Die, Victory, Defend };

/// Every number a drawing needs to pose a figure; lengths are world units of a 1.7-unit figure.
struct FigurePose {
    Action action = Action::Idle;
    float phase = 0.0f;     ///< 0..1 through the current pass of the clip
    float bob = 0.0f;       ///< body lift: the run's bounce, the idle's breath, the victory jump
    float stride = 0.0f;    ///< −1..1: the front leg forward (+) or back (−)
    float swing = 0.0f;     ///< −1 wound up behind .. +1 struck through; 0 at rest
    float lean = 0.0f;      ///< radians the body tips forward
    float flash = 0.0f;     ///< 0..1 white of a fresh hit
    float fall = 0.0f;      ///< 0..1 from standing to lying on the back
    float alpha = 1.0f;     ///< 0..1; the dead fade out
    float raise = 0.0f;     ///< 0..1 the weapon held up (victory)
    float guard = 0.0f;     ///< 0..1 the shield held forward (defend)
    float wingBeat = 0.0f;  ///< −1..1 for flyers
};

/// The action an animator state stands for ("Atk1" and "Atk2" attack, "TakeDame" is a hit).
Action ActionOfState(std::string_view stateName);

/// The pose for an action at a point of its clip: `phase` 0..1 through the pass, `seconds` since the
/// state began, `clock` a free-running time that keeps loops of many units out of step.
FigurePose PoseFor(Action action, float phase, float seconds, float clock);

/// The pose of a figure from its animator, or an idle breath without one. `clock` is the world's game
/// time plus a per-object offset.
FigurePose PoseOf(const Animator* animator, float clock);

}  // namespace platform::render
