// Starting tweens: moves, scales and values eased over time, with a handle to set them up further.
//
//   Tween::MoveTo(unit, pushedTo, 0.5f, Ease::OutQuad);
//   Tween::ScaleTo(line, {1, 1, 1}, 0.15f, Ease::OutBack).OnComplete([this] { ShowNextLine(); });
//   Tween::Value(0.0f, 1.0f, 0.3f, [rect](float x) { rect->SetX(x); },
//   Ease::InBack).SetTarget(panel).SetUnscaled();
#pragma once

#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweener.h"

namespace platform {

/// A tween started by Tween; every setting returns the handle so that they chain. Settings on a tween
/// that has ended are ignored.
class TweenHandle {
  public:
    TweenHandle() = default;
    TweenHandle(Tweener& tweener, TweenId id) : mTweener(&tweener), mId(id) {}

    /// Called once when the tween reaches its end (not when it is killed or its target is destroyed).
    TweenHandle& OnComplete(std::function<void()> onComplete);
    /// Seconds to wait before starting; the start value of a move or scale is taken when it starts.
    TweenHandle& SetDelay(float seconds);
    /// Runs on real time, so it moves while the game is paused.
    TweenHandle& SetUnscaled(bool unscaled = true);
    TweenHandle& SetEase(Ease ease);
    /// Binds a value tween to an object: it stops with it and KillTweensOf reaches it.
    TweenHandle& SetTarget(GameObject& target);

    bool Kill(bool complete = false);
    bool IsActive() const;
    TweenId Id() const { return mId; }

  private:
    Ref<Tweener> mTweener;
    TweenId mId = 0;
};

/// Starts tweens in the world of their target (value tweens: the current world).
class Tween {
  public:
    static TweenHandle MoveTo(GameObject& target, Vector3 to, float seconds, Ease ease);
    static TweenHandle LocalMoveTo(GameObject& target, Vector3 to, float seconds, Ease ease);
    static TweenHandle ScaleTo(GameObject& target, Vector3 to, float seconds, Ease ease);
    /// Hands the eased value to `setter` every frame, and exactly `to` at the end.
    static TweenHandle Value(float from, float to, float seconds, std::function<void(float)> setter,
                             Ease ease);
    static TweenHandle Value(Vector3 from, Vector3 to, float seconds, std::function<void(Vector3)> setter,
                             Ease ease);

    static bool Kill(TweenId id, bool complete = false);
    static int KillTweensOf(GameObject& target, bool complete = false);
    static bool IsTweening(const GameObject& target);
};

}  // namespace platform
