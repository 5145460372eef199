// The tween system: every running tween of a world, advanced in the tween phase of each frame.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/tween/Ease.h"

namespace platform {

using TweenId = unsigned long long;

/// What a tween drives.
enum class TweenChannel {
    Position,       ///< the target's world position
    LocalPosition,  ///< the target's position relative to its parent
    Scale,          ///< the target's local scale
    Float,          ///< a number handed to a setter
    Vector,         ///< a vector handed to a setter
};

/// Runs tweens on game time (stopped while the time scale is 0) or, when asked, on real time (menus
/// while the game is paused). Tweens run last among the engine systems of a frame, so what they set
/// stands over the positions set by updates, animation and navigation. A tween bound to an object
/// stops silently, without its completion call, once that object is destroyed.
class Tweener : public WorldSystem {
  public:
    static constexpr SystemSlot SLOT = SystemSlot::Tweens;
    explicit Tweener(World& world);
    ~Tweener() override;

    void OnPhase(Phase phase, World& world) override;

    /// A tween of a transform channel from the value it has when the tween starts (after its delay).
    TweenId AddTransform(GameObject& target, TweenChannel channel, Vector3 to, float seconds, Ease ease);
    TweenId AddFloat(float from, float to, float seconds, std::function<void(float)> setter, Ease ease);
    TweenId AddVector(Vector3 from, Vector3 to, float seconds, std::function<void(Vector3)> setter,
                      Ease ease);

    /// Settings of a tween that is still running; false when it has ended or never existed.
    bool SetOnComplete(TweenId id, std::function<void()> onComplete);
    bool SetDelay(TweenId id, float seconds);
    bool SetUnscaled(TweenId id, bool unscaled);
    bool SetEase(TweenId id, Ease ease);
    /// Binds a setter tween to an object: it stops with the object and KillTweensOf reaches it.
    bool SetTarget(TweenId id, GameObject& target);

    /// Ends a tween; with `complete` it first jumps to its end value and makes its completion call.
    bool Kill(TweenId id, bool complete = false);
    /// Ends every tween bound to the object; returns how many.
    int KillTweensOf(const GameObject& target, bool complete = false);
    bool IsActive(TweenId id) const;
    bool IsTweening(const GameObject& target) const;
    std::size_t ActiveCount() const;

    const AliveToken& Token() const { return mAlive; }

  private:
    struct Entry {
        TweenId id = 0;
        TweenChannel channel = TweenChannel::Float;
        Ref<GameObject> target;
        bool bound = false;  ///< tied to `target`, which must still exist
        Vector3 from;
        Vector3 to;  ///< a float tween uses x only
        std::function<void(float)> floatSetter;
        std::function<void(Vector3)> vectorSetter;
        std::function<void()> onComplete;
        float duration = 0.0f;  ///< seconds from start to end
        float delay = 0.0f;     ///< seconds before the start value is taken
        double elapsed = 0.0;   ///< seconds run so far, delay included
        Ease ease = Ease::Linear;
        bool unscaled = false;  ///< runs on real time, through pauses
        bool started = false;   ///< the start value has been taken
        bool finished = false;  ///< ended; removed after the current pass
    };

    TweenId Add(std::unique_ptr<Entry> entry);
    Entry* Find(TweenId id) const;
    void Advance(Entry& entry, const Time& time);
    void TakeStart(Entry& entry);
    /// Sets the value at eased fraction f (exactly the end value when `atEnd`); false when the bound
    /// target is gone.
    bool Apply(Entry& entry, float f, bool atEnd);
    void Finish(Entry& entry);

    AliveToken mAlive = MakeAliveToken();
    std::vector<std::unique_ptr<Entry>> mTweens;  ///< in order of creation, so ids ascend
    TweenId mNextId = 0;
};

}  // namespace platform
