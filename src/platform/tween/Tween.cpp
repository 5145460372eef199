// Starting tweens and setting them up through their handles.
#include "platform/tween/Tween.h"

namespace platform {

// Forwards the settings chained on a handle, and the static starters, to the Tweener of a world,
// which holds all tween state. A handle carries just a reference to that Tweener and an id, and
// each call checks the reference first, so a handle that is empty or whose Tweener is gone does
// nothing. The starters add the tween at once, so chained settings change a tween that is already
// registered.
TweenHandle& TweenHandle::OnComplete(std::function<void()> onComplete) {
    if (Tweener* t = mTweener.Get()) t->SetOnComplete(mId, std::move(onComplete));
    return *this;
}

// The Tweener refuses a delay once the tween has started; its false is dropped here, so a late
// call leaves the timing as it was.
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (Tweener* t = mTweener.Get()) t->SetDelay(mId, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (Tweener* t = mTweener.Get()) t->SetUnscaled(mId, unscaled);
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (Tweener* t = mTweener.Get()) t->SetEase(mId, ease);
    return *this;
}

TweenHandle& TweenHandle::SetTarget(GameObject& target) {
    if (Tweener* t = mTweener.Get()) t->SetTarget(mId, target);
    return *this;
}

bool TweenHandle::Kill(bool complete) {
    Tweener* t = mTweener.Get();
    return t && t->Kill(mId, complete);
}

bool TweenHandle::IsActive() const {
    Tweener* t = mTweener.Get();
    return t && t->IsActive(mId);
}

// The start position is not read here but when the tween first advances past its delay, so a
// chained SetDelay still counts.
TweenHandle Tween::MoveTo(GameObject& target, Vector3 to, float seconds, Ease ease) {
    Tweener& tweener = target.GetWorld().System<Tweener>();
    return {tweener, tweener.AddTransform(target, TweenChannel::Position, to, seconds, ease)};
}

TweenHandle Tween::LocalMoveTo(GameObject& target, Vector3 to, float seconds, Ease ease) {
    Tweener& tweener = target.GetWorld().System<Tweener>();
    return {tweener, tweener.AddTransform(target, TweenChannel::LocalPosition, to, seconds, ease)};
}

TweenHandle Tween::ScaleTo(GameObject& target, Vector3 to, float seconds, Ease ease) {
    Tweener& tweener = target.GetWorld().System<Tweener>();
    return {tweener, tweener.AddTransform(target, TweenChannel::Scale, to, seconds, ease)};
}

// Nothing is bound here: without SetTarget the tween runs to its end or to a Kill by id, and what
// the setter captures must live that long.
TweenHandle Tween::Value(float from, float to, float seconds, std::function<void(float)> setter, Ease ease) {
    Tweener& tweener = World::Current().System<Tweener>();
    return {tweener, tweener.AddFloat(from, to, seconds, std::move(setter), ease)};
}

TweenHandle Tween::Value(Vector3 from, Vector3 to, float seconds, std::function<void(Vector3)> setter,
                         Ease ease) {
    Tweener& tweener = World::Current().System<Tweener>();
    return {tweener, tweener.AddVector(from, to, seconds, std::move(setter), ease)};
}

bool Tween::Kill(TweenId id, bool complete) {
    World* world = World::CurrentOrNull();
    // With no current world, or no Tweener in it, there is nothing to kill and the result is
    // false.
    Tweener* tweener = world ? world->FindSystem<Tweener>() : nullptr;
    return tweener && tweener->Kill(id, complete);
}

int Tween::KillTweensOf(GameObject& target, bool complete) {
    Tweener* tweener = target.GetWorld().FindSystem<Tweener>();
    return tweener ? tweener->KillTweensOf(target, complete) : 0;
}

bool Tween::IsTweening(const GameObject& target) {
    Tweener* tweener = target.GetWorld().FindSystem<Tweener>();
    return tweener && tweener->IsTweening(target);
}

}  // namespace platform
