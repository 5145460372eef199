// Game objects: a name, a tag, a layer, an active flag, a transform in a parent/child tree, and components.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {

class GameObject;

/// Position, rotation and scale relative to the parent, and the tree of children.
class Transform {
  public:
    explicit Transform(GameObject& owner) : mOwner(&owner) {}

    GameObject& GetGameObject() const { return *mOwner; }

    Vector3 LocalPosition() const { return mLocalPosition; }
    void SetLocalPosition(Vector3 p) { mLocalPosition = p; }
    Quaternion LocalRotation() const { return mLocalRotation; }
    void SetLocalRotation(Quaternion q) { mLocalRotation = q; }
    Vector3 LocalScale() const { return mLocalScale; }
    void SetLocalScale(Vector3 s) { mLocalScale = s; }
    Vector3 LocalEulerAngles() const { return mLocalRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { mLocalRotation = Quaternion::Euler(e); }

    /// World-space values, composed through the parents. A root answers from its own values at once:
    /// the frame asks thousands of units where they stand.
    Vector3 Position() const { return mParent ? PositionUnderParent() : mLocalPosition; }
    void SetPosition(Vector3 world) {
        if (mParent) {
            SetPositionUnderParent(world);
        } else {
            mLocalPosition = world;
        }
    }
    Quaternion Rotation() const { return mParent ? RotationUnderParent() : mLocalRotation; }
    void SetRotation(Quaternion world) {
        if (mParent) {
            SetRotationUnderParent(world);
        } else {
            mLocalRotation = world;
        }
    }
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    Vector3 LossyScale() const { return mParent ? LossyScaleUnderParent() : mLocalScale; }

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    /// Turns so that forward points at the target (in world space).
    void LookAt(Vector3 target, Vector3 up = Vector3::Up());
    void Translate(Vector3 worldOffset) { SetPosition(Position() + worldOffset); }

    Vector3 TransformPoint(Vector3 local) const {
        const Vector3 p = mLocalRotation * Vector3::Scale(local, mLocalScale) + mLocalPosition;
        return mParent ? ParentPoint(p) : p;
    }
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* Parent() const;
    /// Re-parents; with `worldPositionStays` the object keeps its world position and rotation.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(mChildren.size()); }
    Transform* GetChild(int index) const;
    /// A descendant by path ("Body/Weapon"), inactive ones included; null when absent.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;
    const std::vector<GameObject*>& Children() const { return mChildren; }

  private:
    friend class GameObject;
    friend class World;

    Vector3 PositionUnderParent() const;
    void SetPositionUnderParent(Vector3 world);
    Quaternion RotationUnderParent() const;
    void SetRotationUnderParent(Quaternion world);
    Vector3 LossyScaleUnderParent() const;
    /// A point of the parent's space in world space.
    Vector3 ParentPoint(Vector3 inParent) const;

    // What a position, rotation or scale reads comes first: 48 bytes, one cache line where the object
    // lines its transform up (GameObject::mTransform).
    GameObject* mParent = nullptr;
    Vector3 mLocalPosition;
    Quaternion mLocalRotation;
    Vector3 mLocalScale = Vector3::One();
    GameObject* mOwner;
    std::vector<GameObject*> mChildren;
};

class GameObject {
  public:
    GameObject(World& world, std::string name, unsigned long long id);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& GetWorld() const { return *mWorld; }
    Transform& GetTransform() { return mTransform; }
    const Transform& GetTransform() const { return mTransform; }
    unsigned long long Id() const { return mId; }
    const AliveToken& Token() const { return mAlive; }

    const std::string& Name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    const std::string& Tag() const { return mTag; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return mTag == tag; }
    int Layer() const { return mLayer; }
    void SetLayer(int layer) { mLayer = layer; }

    bool ActiveSelf() const { return mActiveSelf; }
    /// Own flag and every ancestor's on; kept up to date as flags and parents change.
    bool ActiveInHierarchy() const { return mActiveInHierarchy; }
    void SetActive(bool active);
    bool IsDestroying() const { return mDestroying; }
    /// The path from the root of the tree, "Root/Child/Grandchild".
    std::string Path() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        AttachComponent(std::move(owned), false);
        return ref;
    }
    /// Adds an already-made component; with `deferAwake` the caller runs the creation hooks later
    /// (documents first set every editor-set field).
    Component& AttachComponent(std::unique_ptr<Component> component, bool deferAwake);

    /// The first component (in the order they were added) that is a T; null when none is.
    template <class T>
    T* GetComponent() const {
        // Bars, figures and targets are looked up every frame, several types in turn on one object: the
        // recent answers are kept. A found component holds while it stays, since components only ever join
        // at the end; "none" holds until a component joins, as one that goes never makes a match.
        const std::type_info* type = &typeid(T);
        for (const LookupMemo& memo : mLookups) {
            if (memo.type != type) continue;
            if (memo.component ? !memo.component->mDestroying : memo.attached == mAttached)
                return static_cast<T*>(memo.result);
            break;
        }
        for (const auto& c : mComponents) {
            if (c->mDestroying) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) {
                Remember(type, c.get(), t);
                return t;
            }
        }
        Remember(type, nullptr, nullptr);
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : mComponents) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->mDestroying) out.push_back(t);
        }
        return out;
    }
    /// Searches this object, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || ActiveInHierarchy()) {
            if (T* t = GetComponent<T>()) return t;
        }
        for (GameObject* child : mTransform.mChildren) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->mTransform.mParent) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return mComponents; }

  private:
    friend class World;
    friend class Transform;
    friend class Component;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || ActiveInHierarchy()) {
            for (T* t : GetComponents<T>()) out.push_back(t);
        }
        for (GameObject* child : mTransform.mChildren) child->CollectInChildren(out, includeInactive);
    }

    /// Recomputes the cached hierarchy flag of this object and its descendants from their parents.
    void RefreshActiveInHierarchy();

    World* mWorld;
    unsigned long long mId;
    AliveToken mAlive;
    std::string mName;
    std::string mTag = "Untagged";
    int mLayer = 0;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = true;  ///< cache of mActiveSelf and every ancestor's
    bool mDestroying = false;
    bool mPersistent = false;  ///< survives scene loads (roots only)
    std::size_t mSlot = 0;     ///< index in the world's object list, renumbered when the list is compacted
    /// On a cache line of its own: the frame reads thousands of positions scattered over the heap, each
    /// then costs one line instead of two.
    alignas(64) Transform mTransform;
    std::vector<std::unique_ptr<Component>> mComponents;
    /// One recent GetComponent answer: the type asked for, the component found (null for none) and the
    /// pointer returned; for none, mAttached at that moment.
    struct LookupMemo {
        const std::type_info* type = nullptr;
        const Component* component = nullptr;
        void* result = nullptr;
        std::size_t attached = 0;
    };
    static constexpr std::size_t LOOKUP_MEMOS = 4;
    /// Keeps an answer in the memo of its type, or in place of the oldest one.
    void Remember(const std::type_info* type, const Component* component, void* result) const {
        std::size_t slot = 0;
        while (slot < LOOKUP_MEMOS && mLookups[slot].type != type) ++slot;
        if (slot == LOOKUP_MEMOS) {
            slot = mNextLookup;
            mNextLookup = (mNextLookup + 1) % LOOKUP_MEMOS;
        }
        mLookups[slot] = {type, component, result, mAttached};
    }
    /// Drops every kept answer (the components they point at are about to be freed).
    void ForgetLookups() { mLookups = {}; }

    mutable std::array<LookupMemo, LOOKUP_MEMOS> mLookups{};
    mutable std::size_t mNextLookup = 0;  ///< the memo the next new type takes
    std::size_t mAttached = 0;            ///< components ever attached
};

}  // namespace platform
