// The tween system: taking start values, easing, applying, completing and killing tweens.
#include "platform/tween/Tweener.h"

#include <algorithm>

namespace platform {
namespace {

/// Seconds a tween may fall short of its end and still end in that frame: frames of 1/60 s add up a
/// hair off the exact duration.
constexpr double END_TOLERANCE = 1e-6;

}  // namespace

// Keeps tweens as heap entries in a vector and moves them once per frame in the tween phase.
// OnPhase hands each unfinished entry to Advance, which adds time, waits out the delay, takes the
// start value, eases, applies and finally finishes. Setters and completion calls run in the middle
// of this and may add or kill tweens, so ending a tween sets its finished flag and the entry is
// erased after the loop. The public calls find entries by id and treat finished ones as gone.
Tweener::Tweener(World& world) {
    (void)world;
}

Tweener::~Tweener() = default;

TweenId Tweener::Add(std::unique_ptr<Entry> entry) {
    // Ids count up from 1, so the 0 of a default handle matches no tween. Appending in this order
    // keeps the vector sorted, which the binary search in Find needs.
    entry->id = ++mNextId;
    // A negative or NaN duration becomes 0, and such a tween jumps to its end value in the first
    // frame that advances it past its delay.
    entry->duration = std::max(0.0f, entry->duration);
    const TweenId id = entry->id;
    mTweens.push_back(std::move(entry));
    return id;
}

TweenId Tweener::AddTransform(GameObject& target, TweenChannel channel, Vector3 to, float seconds,
                              Ease ease) {
    auto entry = std::make_unique<Entry>();
    entry->channel = channel;
    entry->target.Reset(&target);
    entry->bound = true;
    entry->to = to;
    entry->duration = seconds;
    entry->ease = ease;
    return Add(std::move(entry));
}

TweenId Tweener::AddFloat(float from, float to, float seconds, std::function<void(float)> setter, Ease ease) {
    auto entry = std::make_unique<Entry>();
    entry->channel = TweenChannel::Float;
    entry->from = {from, 0.0f, 0.0f};
    entry->to = {to, 0.0f, 0.0f};
    entry->floatSetter = std::move(setter);
    entry->duration = seconds;
    entry->ease = ease;
    return Add(std::move(entry));
}

TweenId Tweener::AddVector(Vector3 from, Vector3 to, float seconds, std::function<void(Vector3)> setter,
                           Ease ease) {
    auto entry = std::make_unique<Entry>();
    entry->channel = TweenChannel::Vector;
    entry->from = from;
    entry->to = to;
    entry->vectorSetter = std::move(setter);
    entry->duration = seconds;
    entry->ease = ease;
    return Add(std::move(entry));
}

Tweener::Entry* Tweener::Find(TweenId id) const {
    auto it =
        std::lower_bound(mTweens.begin(), mTweens.end(), id,
                         [](const std::unique_ptr<Entry>& e, TweenId wanted) { return e->id < wanted; });
    // lower_bound gives the first id not below the wanted one, so the id must still be compared:
    // with ids 3 and 7 left, a search for 5 lands on 7.
    if (it == mTweens.end() || (*it)->id != id || (*it)->finished) return nullptr;
    return it->get();
}

bool Tweener::SetOnComplete(TweenId id, std::function<void()> onComplete) {
    Entry* e = Find(id);
    if (!e) return false;
    e->onComplete = std::move(onComplete);
    return true;
}

bool Tweener::SetDelay(TweenId id, float seconds) {
    Entry* e = Find(id);
    // Run time is elapsed minus delay, so a new delay on a moving tween would throw it back along
    // its way.
    if (!e || e->started) return false;
    e->delay = std::max(0.0f, seconds);
    return true;
}

bool Tweener::SetUnscaled(TweenId id, bool unscaled) {
    Entry* e = Find(id);
    if (!e) return false;
    e->unscaled = unscaled;
    return true;
}

bool Tweener::SetEase(TweenId id, Ease ease) {
    Entry* e = Find(id);
    if (!e) return false;
    e->ease = ease;
    return true;
}

bool Tweener::SetTarget(TweenId id, GameObject& target) {
    Entry* e = Find(id);
    if (!e) return false;
    e->target.Reset(&target);
    e->bound = true;
    return true;
}

void Tweener::OnPhase(Phase phase, World& world) {
    if (phase != Phase::Tweens) return;
    const Time& time = world.GetTime();
    // Tweens made during the pass (a completion starting the next step) begin in the next frame.
    const std::size_t count = mTweens.size();
    // Goes by index because a callback may add a tween and make the vector reallocate. The Entry
    // reference survives that, since the vector moves just the pointers.
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *mTweens[i];
        if (!entry.finished) Advance(entry, time);
    }
    // The one place where entries are removed. A tween killed from its own callback therefore
    // still exists while that callback returns.
    std::erase_if(mTweens, [](const std::unique_ptr<Entry>& e) { return e->finished; });
}

void Tweener::Advance(Entry& entry, const Time& time) {
    if (entry.bound && !entry.target) {
        entry.finished = true;
        return;
    }
    const float delta = entry.unscaled ? time.UnscaledDeltaTime() : time.DeltaTime();
    // With no time passed nothing happens at all: while the time scale is 0, a scaled tween does
    // not even take its start value.
    if (delta <= 0.0f) return;
    entry.elapsed += delta;
    // The start value is taken in the first frame past the delay, which already moves by its time past it.
    if (entry.delay > 0.0f && entry.elapsed <= entry.delay + END_TOLERANCE) return;
    if (!entry.started) TakeStart(entry);
    const double run = entry.elapsed - entry.delay;
    // The end is tested before the division below, so a duration of 0 never divides. With delay
    // 0.2, duration 0.5 and elapsed 0.3, run is 0.1 and the curve is asked at 0.2.
    const bool atEnd = run >= entry.duration - END_TOLERANCE;
    const float f = atEnd ? 1.0f : EaseValue(entry.ease, static_cast<float>(run / entry.duration));
    if (!Apply(entry, f, atEnd)) {
        entry.finished = true;
        return;
    }
    // The setter may have killed its own tween.
    if (atEnd && !entry.finished) Finish(entry);
}

void Tweener::TakeStart(Entry& entry) {
    // Set for value tweens too, which keep the start value they were given; from here on SetDelay
    // is refused.
    entry.started = true;
    GameObject* target = entry.target.Get();
    if (!target) return;
    Transform& t = target->GetTransform();
    switch (entry.channel) {
        case TweenChannel::Position:
            entry.from = t.Position();
            break;
        case TweenChannel::LocalPosition:
            entry.from = t.LocalPosition();
            break;
        case TweenChannel::Scale:
            entry.from = t.LocalScale();
            break;
        case TweenChannel::Float:
        case TweenChannel::Vector:
            break;
    }
}

bool Tweener::Apply(Entry& entry, float f, bool atEnd) {
    // Guards the target accesses below, as AddTransform marks its entries bound. It is checked
    // again here because Kill comes in without passing through Advance.
    if (entry.bound && !entry.target) return false;
    // Unclamped, so that Back and Elastic curves can overshoot: from 0 to 10, a fraction of 1.1
    // gives 11. At the end `to` is used as it is, free of rounding.
    const Vector3 value = atEnd ? entry.to : Vector3::LerpUnclamped(entry.from, entry.to, f);
    switch (entry.channel) {
        case TweenChannel::Position:
            entry.target->GetTransform().SetPosition(value);
            break;
        case TweenChannel::LocalPosition:
            entry.target->GetTransform().SetLocalPosition(value);
            break;
        case TweenChannel::Scale:
            entry.target->GetTransform().SetLocalScale(value);
            break;
        case TweenChannel::Float:
            if (entry.floatSetter) entry.floatSetter(value.x);
            break;
        case TweenChannel::Vector:
            if (entry.vectorSetter) entry.vectorSetter(value);
            break;
    }
    return true;
}

void Tweener::Finish(Entry& entry) {
    // Set before the completion call, so a Kill of this id from inside it finds nothing and the
    // call cannot be made twice.
    entry.finished = true;
    // Moved out first: the call may start new tweens, and this entry goes at the end of the pass.
    std::function<void()> onComplete = std::move(entry.onComplete);
    entry.floatSetter = nullptr;
    entry.vectorSetter = nullptr;
    if (onComplete) onComplete();
}

bool Tweener::Kill(TweenId id, bool complete) {
    Entry* entry = Find(id);
    if (!entry) return false;
    if (!complete) {
        // Just the flag: the value stays where it is and no completion call is made. The entry
        // goes at the end of the next or current pass.
        entry->finished = true;
        return true;
    }
    if (!entry->started) TakeStart(*entry);
    // The bound target is gone, so there is nothing to set and no completion call, but the tween
    // still counts as killed.
    if (!Apply(*entry, 1.0f, true)) {
        entry->finished = true;
        return true;
    }
    // The setter called by Apply may itself have ended this tween; finishing again would repeat
    // its completion call.
    if (!entry->finished) Finish(*entry);
    return true;
}

int Tweener::KillTweensOf(const GameObject& target, bool complete) {
    int killed = 0;
    // By index and by id: a completion call may start new tweens of the same object, which stay.
    const std::size_t count = mTweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& entry = *mTweens[i];
        // Finished entries linger until the pass ends and must not be counted. A tween that an
        // earlier completion call in this loop has killed is passed over for the same reason.
        if (entry.finished || !entry.bound || entry.target.Get() != &target) continue;
        if (Kill(entry.id, complete)) ++killed;
    }
    return killed;
}

bool Tweener::IsActive(TweenId id) const {
    return Find(id) != nullptr;
}

// A tween still waiting out its delay counts as well.
bool Tweener::IsTweening(const GameObject& target) const {
    return std::any_of(mTweens.begin(), mTweens.end(), [&](const std::unique_ptr<Entry>& e) {
        return !e->finished && e->bound && e->target.Get() == &target;
    });
}

std::size_t Tweener::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(
        mTweens.begin(), mTweens.end(), [](const std::unique_ptr<Entry>& e) { return !e->finished; }));
}

}  // namespace platform
