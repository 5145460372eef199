// Game objects, their transforms and the component base.
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/World.h"

namespace platform {

// ---- Transform ----------------------------------------------------------------------------------

Vector3 Transform::PositionUnderParent() const {
    // The UnderParent functions use mParent unchecked, so they may be called only on a transform
    // that has a parent.
    return mParent->mTransform.TransformPoint(mLocalPosition);
}

void Transform::SetPositionUnderParent(Vector3 world) {
    // Inverse of the function above, except on an axis where an ancestor's scale is about zero:
    // the local coordinate becomes 0 there.
    mLocalPosition = mParent->mTransform.InverseTransformPoint(world);
}

Quaternion Transform::RotationUnderParent() const {
    return mParent->mTransform.Rotation() * mLocalRotation;
}

void Transform::SetRotationUnderParent(Quaternion world) {
    // World rotation is parent times local, so local is the parent's inverse times world. With the
    // parent turned 90 degrees about y and a target of 120, the local turn is 30.
    mLocalRotation = mParent->mTransform.Rotation().Inverse() * world;
}

Vector3 Transform::LossyScaleUnderParent() const {
    // Multiplies axis by axis up the chain and ignores rotation, so it is only approximate when a
    // rotated child sits under an unevenly scaled parent.
    return Vector3::Scale(mParent->mTransform.LossyScale(), mLocalScale);
}

Vector3 Transform::ParentPoint(Vector3 inParent) const {
    return mParent->mTransform.TransformPoint(inParent);
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    const Vector3 d = target - Position();
    // A target within 0.00001 units gives no usable direction, so the rotation is left as it is.
    if (d.SqrMagnitude() < 1e-10f) return;
    SetRotation(Quaternion::LookRotation(d, up));
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Goes to the parent's space first, then undoes position, rotation and scale in that order,
    // the reverse of how they are applied. For a root at (1, 0, 0) with scale 2 and no rotation,
    // world (5, 0, 0) gives (2, 0, 0).
    const Vector3 inParent = mParent ? mParent->mTransform.InverseTransformPoint(world) : world;
    const Vector3 unrotated = mLocalRotation.Inverse() * (inParent - mLocalPosition);
    // A scale of about zero has no inverse; 0 keeps infinities and NaN out of the result.
    auto safeDiv = [](float v, float s) { return std::fabs(s) > 1e-8f ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, mLocalScale.x), safeDiv(unrotated.y, mLocalScale.y),
            safeDiv(unrotated.z, mLocalScale.z)};
}

Transform* Transform::Parent() const {
    return mParent ? &mParent->mTransform : nullptr;
}

// Does nothing when the parent is unchanged or when the move would make a cycle. The object
// becomes the new parent's last child.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* newParent = parent ? parent->mOwner : nullptr;
    if (newParent == mParent) return;
    for (GameObject* p = newParent; p; p = p->mTransform.mParent) {
        if (p == mOwner) return;  // a parent cannot become its own descendant
    }
    // Activity and world pose both depend on the parent chain, so they are read before it changes.
    const bool wasActive = mOwner->ActiveInHierarchy();
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    if (mParent) std::erase(mParent->mTransform.mChildren, mOwner);
    mParent = newParent;
    if (mParent) mParent->mTransform.mChildren.push_back(mOwner);
    mOwner->RefreshActiveInHierarchy();
    // Only position and rotation are kept. The local scale is untouched, so the world size can
    // change under a scaled parent.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    // Told last, when links, flags and pose are final. The old state is passed so the world can
    // tell whether activity changed.
    mOwner->GetWorld().OnActiveChanged(*mOwner, wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return &mChildren[static_cast<std::size_t>(index)]->mTransform;
}

// Walks one level per name; an empty path gives this transform. Among children with equal names
// the first wins, with no going back: if the first "A" has no "B", "A/B" is null even when a
// second "A" has one.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (GameObject* child : current->mChildren) {
            if (!child->mDestroying && child->Name() == part) {
                next = &child->mTransform;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    if (!mParent) return 0;
    const auto& siblings = mParent->mTransform.mChildren;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), mOwner) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!mParent) return;
    auto& siblings = mParent->mTransform.mChildren;
    // Removed before clamping, so the index means the final place: moving A to 2 in [A, B, C]
    // leaves [B, C], then gives [B, C, A].
    std::erase(siblings, mOwner);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, mOwner);
}

void Transform::SetAsLastSibling() {
    // Any index past the end is clamped to it.
    SetSiblingIndex(1 << 30);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->mParent) t = &t->mParent->mTransform;
    return *t;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->Parent()) {
        if (t == &ancestor) return true;
    }
    return false;
}

// ---- GameObject ---------------------------------------------------------------------------------

GameObject::GameObject(World& world, std::string name, unsigned long long id)
    : mWorld(&world), mId(id), mAlive(MakeAliveToken()), mName(std::move(name)), mTransform(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string tag) {
    if (tag == mTag) return;
    // The old tag is saved because the world needs both: the new one is read from the object, the
    // old one is passed.
    std::string old = std::move(mTag);
    mTag = std::move(tag);
    mWorld->OnTagChanged(*this, old);
}

void GameObject::RefreshActiveInHierarchy() {
    std::vector<GameObject*> stack{this};
    // Parents are handled before their children are pushed, so each child reads a flag that is
    // already final. The stack is explicit, so a deep tree does not deepen the call stack.
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        const GameObject* parent = o->mTransform.mParent;
        const bool active = o->mActiveSelf && (!parent || parent->mActiveInHierarchy);
        // An object whose flag stays as it was keeps its descendants' flags too.
        if (active == o->mActiveInHierarchy) continue;
        o->mActiveInHierarchy = active;
        for (GameObject* child : o->mTransform.mChildren) stack.push_back(child);
    }
}

// Under an inactive parent, switching on changes only the object's own flag; it becomes active in
// the hierarchy when the parent does.
void GameObject::SetActive(bool active) {
    if (active == mActiveSelf) return;
    const bool wasActive = ActiveInHierarchy();
    mActiveSelf = active;
    RefreshActiveInHierarchy();
    mWorld->OnActiveChanged(*this, wasActive);
}

std::string GameObject::Path() const {
    std::string path = mName;
    for (const GameObject* p = mTransform.mParent; p; p = p->mTransform.mParent) path = p->mName + "/" + path;
    return path;
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> component, bool deferAwake) {
    // The reference stays valid after the move, which hands over ownership but leaves the
    // component where it is. The owner is set before the world is told, as GetWorld and
    // GetTransform go through it.
    Component& ref = *component;
    ref.mOwner = this;
    mComponents.push_back(std::move(component));
    ++mAttached;
    mWorld->OnComponentAttached(ref, deferAwake);
    return ref;
}

// ---- Component ----------------------------------------------------------------------------------

Component::Component() : mAlive(MakeAliveToken()) {}
Component::~Component() = default;

Transform& Component::GetTransform() const {
    return mOwner->GetTransform();
}
World& Component::GetWorld() const {
    return mOwner->GetWorld();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == mEnabled) return;
    mEnabled = enabled;
    // A component not yet attached has no world to tell; only its flag changes.
    if (mOwner) mOwner->GetWorld().OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return mEnabled && mOwner && mOwner->ActiveInHierarchy();
}

InvokeId Component::Invoke(std::function<void()> fn, float delaySeconds) {
    // Passing `this` ties the call to the component, so that CancelInvoke() and IsInvoking can
    // find it.
    return GetWorld().GetScheduler().Invoke(this, std::move(fn), delaySeconds);
}

InvokeId Component::InvokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds) {
    return GetWorld().GetScheduler().Invoke(this, std::move(fn), delaySeconds, repeatSeconds);
}

void Component::CancelInvoke() {
    GetWorld().GetScheduler().CancelAll(this);
}
void Component::CancelInvoke(InvokeId id) {
    GetWorld().GetScheduler().Cancel(id);
}
bool Component::IsInvoking() const {
    return GetWorld().GetScheduler().HasInvokes(this);
}

// Returns 0 when refused, and the routine is dropped without being started here. Only the object's
// activity and pending destruction are checked, so a disabled component on an active object can
// still start one.
RoutineId Component::StartCoroutine(Routine routine) {
    // An inactive object cannot run routines, as its routines stop when it is deactivated.
    if (!mOwner->ActiveInHierarchy() || mDestroying) return 0;
    return GetWorld().GetScheduler().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
    GetWorld().GetScheduler().Stop(id);
}
void Component::StopAllCoroutines() {
    GetWorld().GetScheduler().StopAll(this);
}

}  // namespace platform
