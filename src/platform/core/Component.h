// The base of every behaviour attached to a game object, with its lifecycle hooks and timing helpers.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/time/Routine.h"

namespace platform {

class GameObject;
class Transform;
class World;

using RoutineId = unsigned long long;
using InvokeId = unsigned long long;

/// A behaviour on a game object. The engine calls the hooks in this order (World::Step lists the frame):
///  Awake      once, when the component is created on an active object (or when its object first becomes
///             active), after every editor-set field of its document has been applied;
///  OnEnable   right after Awake, and whenever the component or its object becomes enabled again;
///  Start      once, before the component's first Update, at the start of the next update phase;
///  Update     every frame while enabled and active, in creation order;
///  LateUpdate every frame after every Update and the engine systems (animation, navigation, physics,
///  tweens); OnDisable  when the component or its object is disabled, and before OnDestroy; OnDestroy  once,
///  at the end of the frame in which it or its object was destroyed.
/// Awake and OnEnable run at creation so that a manager can claim its single instance before any Start
/// looks for it; Start runs later so that every object of a document exists when it looks around.
class Component {
  public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& GetGameObject() const { return *mOwner; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool Started() const { return mStarted; }

    const AliveToken& Token() const { return mAlive; }

    /// Calls `fn` after `delaySeconds` of game time; cancelled by CancelInvoke or the component's
    /// destruction.
    InvokeId Invoke(std::function<void()> fn, float delaySeconds);
    template <class T>
    InvokeId Invoke(void (T::*method)(), float delaySeconds) {
        T* self = static_cast<T*>(this);
        return Invoke([self, method] { (self->*method)(); }, delaySeconds);
    }
    /// Calls `fn` after `delaySeconds` and then every `repeatSeconds`.
    InvokeId InvokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(InvokeId id);
    bool IsInvoking() const;

    /// Runs the routine now up to its first wait; the scheduler resumes it later. It stops when the
    /// component is destroyed or its object deactivated.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    /// These two defaults only note that the type has no such hook, so that the world stops calling it;
    /// an override therefore never calls them.
    virtual void Update() { mHasUpdate = false; }
    virtual void LateUpdate() { mHasLateUpdate = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class GameObject;
    friend class World;

    GameObject* mOwner = nullptr;
    AliveToken mAlive;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mStarted = false;
    bool mEnableCalled = false;  ///< OnEnable ran and OnDisable has not yet
    bool mDestroying = false;
    bool mParked = false;           ///< a start pass found it not ready and nothing has woken it since
    bool mHasUpdate = true;         ///< until the default Update runs once: the type has its own
    bool mHasLateUpdate = true;     ///< likewise for LateUpdate
    unsigned long long mOrder = 0;  ///< creation order in the world
};

}  // namespace platform
