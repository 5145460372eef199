// The world: object store, lifecycle, lookups and the frame driver.
#include "platform/core/World.h"

#include <algorithm>
#include <functional>

#include "platform/io/Log.h"

namespace platform {
namespace {
World* gCurrent = nullptr;
}

World::World()
    : mPrevious(gCurrent),
      mScheduler(std::make_unique<Scheduler>(mTime)),
      mScenes(std::make_unique<SceneManager>(*this)) {
    gCurrent = this;
}

World::~World() {
    mShuttingDown = true;
    // Every object leaves through the same hooks as in play, roots in reverse creation order.
    std::vector<GameObject*> roots = Roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyTree(**it);
    mTagLeavers.clear();
    mTagIndex.clear();
    mObjects.clear();
    mPhaseOrder.clear();
    mSystems.clear();
    mSystemTypes.clear();
    mScheduler.reset();
    if (gCurrent == this) gCurrent = mPrevious;
}

World& World::Current() {
    return *gCurrent;
}
World* World::CurrentOrNull() {
    return gCurrent;
}
Time& Time::Current() {
    return World::Current().GetTime();
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name), ++mNextObjectId);
    GameObject& ref = *object;
    ref.mSlot = mObjects.size();
    mObjects.push_back(std::move(object));
    mTagIndex[ref.mTag].push_back(&ref);
    if (parent) {
        ref.mTransform.mParent = parent;
        parent->mTransform.mChildren.push_back(&ref);
        ref.mActiveInHierarchy = parent->mActiveInHierarchy;
    }
    return ref;
}

void World::OnComponentAttached(Component& c, bool deferAwake) {
    c.mOrder = ++mNextComponentOrder;
    ListByExactType(c);
    mPendingStart.push_back(&c);
    if (!deferAwake && c.mOwner->ActiveInHierarchy()) {
        c.mAwoken = true;
        c.Awake();
        if (c.mEnabled && !c.mDestroying) EnableComponent(c);
    }
}

const std::vector<Component*>& World::OfExactType(const std::type_info& type) const {
    auto [it, fresh] = mByExactType.try_emplace(std::type_index(type));
    if (fresh) {
        for (const auto& o : mObjects) {
            if (!o) continue;
            for (const auto& c : o->mComponents) {
                if (typeid(*c) == type) it->second.push_back(c.get());
            }
        }
    }
    return it->second;
}

void World::ListByExactType(Component& component) {
    if (mByExactType.empty()) return;
    auto it = mByExactType.find(std::type_index(typeid(component)));
    if (it == mByExactType.end()) return;
    // FindObjectsOfType's order: objects in creation order, each one's components in the order they joined.
    const auto before = [](const Component* a, const Component* b) {
        const unsigned long long ownerA = a->mOwner->Id();
        const unsigned long long ownerB = b->mOwner->Id();
        return ownerA != ownerB ? ownerA < ownerB : a->mOrder < b->mOrder;
    };
    std::vector<Component*>& list = it->second;
    list.insert(std::upper_bound(list.begin(), list.end(), &component, before), &component);
}

void World::UnlistByExactType(const Component& component) {
    if (mByExactType.empty()) return;
    auto it = mByExactType.find(std::type_index(typeid(component)));
    if (it != mByExactType.end()) std::erase(it->second, &component);
}

void World::AwakeTree(GameObject& root) {
    if (!root.ActiveInHierarchy()) return;
    // Components may create or destroy objects in Awake: walk a copy of each list.
    std::vector<Component*> comps;
    for (auto& c : root.mComponents) comps.push_back(c.get());
    Ref<GameObject> alive(&root);
    for (Component* c : comps) {
        if (!alive || c->mDestroying || c->mAwoken) continue;
        c->mAwoken = true;
        c->Awake();
        if (c->mEnabled && !c->mDestroying && root.ActiveInHierarchy()) EnableComponent(*c);
    }
    if (!alive) return;
    std::vector<Ref<GameObject>> children(root.mTransform.mChildren.begin(), root.mTransform.mChildren.end());
    for (auto& child : children) {
        if (child && !child->mDestroying) AwakeTree(*child);
    }
}

void World::EnableComponent(Component& c) {
    if (c.mEnableCalled) return;
    c.mEnableCalled = true;
    c.OnEnable();
}

void World::DisableComponent(Component& c) {
    if (!c.mEnableCalled) return;
    c.mEnableCalled = false;
    c.OnDisable();
}

void World::Wake(Component& c) {
    if (!c.mParked) return;
    c.mParked = false;
    mWoken.push_back(&c);
}

void World::OnComponentEnabledChanged(Component& c) {
    if (c.mEnabled) Wake(c);
    if (!c.mOwner->ActiveInHierarchy() || c.mDestroying) return;
    if (c.mEnabled) {
        if (!c.mAwoken) {
            c.mAwoken = true;
            c.Awake();
        }
        EnableComponent(c);
    } else {
        DisableComponent(c);
    }
}

void World::OnActiveChanged(GameObject& object, bool wasActive) {
    const bool nowActive = object.ActiveInHierarchy();
    if (nowActive == wasActive) return;
    // Only the objects whose own flag is on change state with their ancestor.
    std::vector<Ref<GameObject>> stack{Ref<GameObject>(&object)};
    while (!stack.empty()) {
        Ref<GameObject> ref = stack.back();
        stack.pop_back();
        GameObject* o = ref.Get();
        if (!o || o->mDestroying || (o != &object && !o->mActiveSelf)) continue;
        std::vector<Component*> comps;
        for (auto& c : o->mComponents) comps.push_back(c.get());
        for (Component* c : comps) {
            if (c->mDestroying) continue;
            if (nowActive) {
                Wake(*c);
                if (!c->mAwoken) {
                    c->mAwoken = true;
                    c->Awake();
                }
                if (c->mEnabled && o->ActiveInHierarchy()) EnableComponent(*c);
            } else {
                DisableComponent(*c);
                mScheduler->StopAll(c);  // routines stop with their object
            }
        }
        for (GameObject* child : o->mTransform.mChildren) stack.emplace_back(child);
    }
}

void World::OnTagChanged(GameObject& object, const std::string& oldTag) {
    std::erase(mTagIndex[oldTag], &object);
    // A dying object has already left every lookup: listed again, it would outlive its memory.
    if (object.mDestroying) return;
    auto& list = mTagIndex[object.mTag];
    // Keep creation order: objects are ordered by id.
    auto pos = std::upper_bound(list.begin(), list.end(), &object,
                                [](const GameObject* a, const GameObject* b) { return a->mId < b->mId; });
    list.insert(pos, &object);
}

void World::Destroy(GameObject& object, float delaySeconds) {
    if (object.mDestroying) return;
    if (delaySeconds > 0.0f) {
        Ref<GameObject> ref(&object);
        mScheduler->Invoke(
            nullptr,
            [this, ref] {
                if (ref) Destroy(*ref);
            },
            delaySeconds);
        return;
    }
    mPendingDestroy.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (component.mDestroying) return;
    mPendingComponentDestroy.emplace_back(&component);
}

void World::DestroyImmediate(GameObject& object) {
    if (object.mDestroying) return;
    DestroyTree(object);
}

void World::DestroyTree(GameObject& object) {
    if (object.mDestroying) return;
    // Mark the whole tree first, so that hooks run below see it as going.
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->mDestroying) continue;
        o->mDestroying = true;
        order.push_back(o);
        for (auto it = o->mTransform.mChildren.rbegin(); it != o->mTransform.mChildren.rend(); ++it) {
            stack.push_back(*it);
        }
    }
    for (GameObject* o : order) {
        for (std::size_t i = 0; i < mPhaseOrder.size(); ++i) mPhaseOrder[i].system->OnObjectDestroyed(*o);
        for (auto& c : o->mComponents) {
            c->mDestroying = true;
            DisableComponent(*c);
            mScheduler->ForgetOwner(c.get());
            if (c->mAwoken) c->OnDestroy();
        }
    }
    if (GameObject* parent = object.mTransform.mParent) {
        std::erase(parent->mTransform.mChildren, &object);
        object.mTransform.mParent = nullptr;
        object.RefreshActiveInHierarchy();
    }
    // Handles read none from here on; memory goes at compaction.
    for (GameObject* o : order) {
        o->mAlive.reset();
        for (auto& c : o->mComponents) c->mAlive.reset();
        mTagLeavers.push_back({&mTagIndex[o->mTag], o});
        mObjectsGone.push_back(o);
    }
    mDirty = true;
}

/// Leavers of one list up to which each is searched for alone; more cost one pass over the list.
constexpr std::size_t FEW_TAG_LEAVERS = 16;

void World::UnlistGoneFromTags() {
    if (mTagLeavers.empty()) return;
    std::sort(mTagLeavers.begin(), mTagLeavers.end(), [](const TagLeaver& a, const TagLeaver& b) {
        const std::less<> before;
        return a.list != b.list ? before(a.list, b.list) : before(a.object, b.object);
    });
    for (auto group = mTagLeavers.begin(); group != mTagLeavers.end();) {
        std::vector<GameObject*>& list = *group->list;
        auto end = group;
        mTagLeaverScratch.clear();
        for (; end != mTagLeavers.end() && end->list == &list; ++end)
            mTagLeaverScratch.push_back(end->object);
        group = end;
        if (mTagLeaverScratch.size() <= FEW_TAG_LEAVERS) {
            // A few that died in a frame are most often among the newest.
            for (GameObject* leaver : mTagLeaverScratch) {
                const auto it = std::find(list.rbegin(), list.rend(), leaver);
                if (it != list.rend()) list.erase(std::next(it).base());
            }
            continue;
        }
        // Addresses only: the objects themselves are not read, and the others keep their order.
        std::erase_if(list, [this](GameObject* o) {
            return std::binary_search(mTagLeaverScratch.begin(), mTagLeaverScratch.end(), o, std::less<>());
        });
    }
    mTagLeavers.clear();
}

void World::DontDestroyOnLoad(GameObject& object) {
    object.mTransform.Root().GetGameObject().mPersistent = true;
}

bool World::IsPersistent(const GameObject& object) const {
    const GameObject* o = &object;
    while (o->mTransform.mParent) o = o->mTransform.mParent;
    return o->mPersistent;
}

GameObject* World::FindImpl(std::string_view nameOrPath, bool includeInactive) const {
    if (nameOrPath.empty()) return nullptr;
    if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    const std::size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (const auto& o : mObjects) {
            if (o && !o->mDestroying && o->mName == nameOrPath &&
                (includeInactive || o->ActiveInHierarchy())) {
                return o.get();
            }
        }
        return nullptr;
    }
    const std::string_view rootName = nameOrPath.substr(0, slash);
    const std::string_view rest = nameOrPath.substr(slash + 1);
    for (const auto& o : mObjects) {
        if (!o || o->mDestroying || o->mTransform.mParent || o->mName != rootName) continue;
        Transform* t = o->mTransform.Find(rest);
        if (t && (includeInactive || t->GetGameObject().ActiveInHierarchy())) return &t->GetGameObject();
    }
    return nullptr;
}

GameObject* World::Find(std::string_view nameOrPath) const {
    return FindImpl(nameOrPath, false);
}
GameObject* World::FindIncludingInactive(std::string_view nameOrPath) const {
    return FindImpl(nameOrPath, true);
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachWithTag(tag, [&out](GameObject& o) { out.push_back(&o); });
    return out;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    auto it = mTagIndex.find(tag);
    if (it == mTagIndex.end()) return nullptr;
    for (GameObject* o : it->second) {
        if (!o->mDestroying && o->ActiveInHierarchy()) return o;
    }
    return nullptr;
}

void World::ForEachWithTag(std::string_view tag, const std::function<void(GameObject&)>& fn) const {
    auto it = mTagIndex.find(tag);
    if (it == mTagIndex.end()) return;
    // `fn` may tag, make or destroy objects, or walk a tag itself: it walks a copy, kept in a buffer of
    // this depth of walks so that a frame's many walks allocate nothing.
    if (mTagWalks.size() <= mTagWalkDepth) mTagWalks.emplace_back();
    std::vector<GameObject*>& snapshot = mTagWalks[mTagWalkDepth];
    snapshot.assign(it->second.begin(), it->second.end());
    ++mTagWalkDepth;
    struct Leave {
        std::size_t& depth;
        ~Leave() { --depth; }
    } leave{mTagWalkDepth};
    for (GameObject* o : snapshot) {
        if (!o->mDestroying && o->ActiveInHierarchy()) fn(*o);
    }
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : mObjects) {
        if (o && !o->mDestroying && !o->mTransform.mParent) out.push_back(o.get());
    }
    return out;
}

std::size_t World::ObjectCount() const {
    return static_cast<std::size_t>(
        std::count_if(mObjects.begin(), mObjects.end(), [](const auto& o) { return o && !o->mDestroying; }));
}

void World::Step(float realSeconds) {
    mTime.Advance(realSeconds > 0.0f ? realSeconds : mTime.FixedStep());
    // The one place that says the order of a frame; see Phase for why each step comes where it does, and
    // SystemSlot for the order of the systems inside a phase.
    for (Phase phase :
         {Phase::Input, Phase::Timers, Phase::Update, Phase::Animation, Phase::Navigation, Phase::Physics,
          Phase::Tweens, Phase::LateUpdate, Phase::EndOfFrame, Phase::Destruction}) {
        RunPhase(phase);
    }
}

void World::RunPhase(Phase phase) {
    mPhase = phase;
    switch (phase) {
        case Phase::Timers:
            mScheduler->RunDueInvokes();
            mScheduler->ResumeFrameRoutines();
            break;
        case Phase::Update:
            RunStarts();
            RunUpdates(false);
            break;
        case Phase::LateUpdate:
            RunUpdates(true);
            break;
        case Phase::EndOfFrame:
            mScheduler->ResumeEndOfFrameRoutines();
            break;
        case Phase::Destruction:
            RunDestruction();
            break;
        default:
            break;
    }
    // A system made by another one while they act joins this phase when its slot comes later.
    mRunningSystems = true;
    for (mSystemCursor = 0; mSystemCursor < mPhaseOrder.size(); ++mSystemCursor) {
        mPhaseOrder[mSystemCursor].system->OnPhase(phase, *this);
    }
    mRunningSystems = false;
}

void World::AddToPhaseOrder(WorldSystem& system, SystemSlot slot) {
    const auto at = std::upper_bound(mPhaseOrder.begin(), mPhaseOrder.end(), slot,
                                     [](SystemSlot s, const SlottedSystem& other) { return s < other.slot; });
    const auto index = static_cast<std::size_t>(at - mPhaseOrder.begin());
    mPhaseOrder.insert(at, SlottedSystem{&system, slot});
    if (mRunningSystems && index <= mSystemCursor) ++mSystemCursor;
}

void World::RunStarts() {
    // Starts may add components, enable them or wake set-aside ones; those wait for the next frame.
    // Every woken component was attached before the last pass began and every pending one after, so
    // the woken ones in creation order, then the pending ones, is the creation order of them all.
    std::vector<Component*> pending;
    pending.swap(mWoken);
    std::sort(pending.begin(), pending.end(),
              [](const Component* a, const Component* b) { return a->mOrder < b->mOrder; });
    pending.insert(pending.end(), mPendingStart.begin(), mPendingStart.end());
    mPendingStart.clear();
    std::vector<Component*> started;
    for (Component* c : pending) {
        if (c->mDestroying || c->mStarted) continue;
        if (!c->IsActiveAndEnabled()) {
            c->mParked = true;
            continue;
        }
        c->mStarted = true;
        started.push_back(c);
        c->Start();
    }
    if (!started.empty()) ListUpdaters(started);
}

void World::ListUpdaters(std::vector<Component*>& started) {
    // Only a started component is ever updated: the screens' many hidden parts that never showed cost a
    // frame nothing. Both lists keep creation order; a type known to lack the hook stays out, and one
    // whose lack shows leaves after its first call.
    const auto before = [](const Component* a, const Component* b) { return a->mOrder < b->mOrder; };
    std::sort(started.begin(), started.end(), before);
    for (const bool late : {false, true}) {
        std::vector<Component*>& list = late ? mLateUpdaters : mUpdaters;
        const std::unordered_set<std::type_index>& without =
            late ? mTypesWithoutLateUpdate : mTypesWithoutUpdate;
        const auto listed = static_cast<std::ptrdiff_t>(list.size());
        for (Component* c : started) {
            if (!without.contains(std::type_index(typeid(*c)))) list.push_back(c);
        }
        std::inplace_merge(list.begin(), list.begin() + listed, list.end(), before);
    }
}

void World::RunUpdates(bool late) {
    std::vector<Component*>& list = late ? mLateUpdaters : mUpdaters;
    // Components added during the pass wait for the next frame.
    const std::size_t count = list.size();
    bool lacking = false;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c->mDestroying || !c->mStarted || !c->mEnabled || !c->mOwner->ActiveInHierarchy()) continue;
        if (late) {
            c->LateUpdate();
            lacking = lacking || !c->mHasLateUpdate;
        } else {
            c->Update();
            lacking = lacking || !c->mHasUpdate;
        }
    }
    if (!lacking) return;
    // Calling a default hook does nothing, so never calling it again changes nothing either. The hook
    // a component runs is its type's, so every component of that type lacks it too, including the
    // ones waiting, hidden or disabled that the pass did not call.
    std::unordered_set<std::type_index>& without = late ? mTypesWithoutLateUpdate : mTypesWithoutUpdate;
    for (const Component* c : list) {
        if (!(late ? c->mHasLateUpdate : c->mHasUpdate)) without.insert(std::type_index(typeid(*c)));
    }
    std::erase_if(list,
                  [&without](const Component* c) { return without.contains(std::type_index(typeid(*c))); });
}

void World::RunDestruction() {
    while (!mPendingDestroy.empty() || !mPendingComponentDestroy.empty()) {
        std::vector<Ref<GameObject>> objects;
        objects.swap(mPendingDestroy);
        for (auto& ref : objects) {
            if (ref) DestroyTree(*ref);
        }
        std::vector<Ref<Component>> comps;
        comps.swap(mPendingComponentDestroy);
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c || c->mDestroying) continue;
            c->mDestroying = true;
            DisableComponent(*c);
            mScheduler->ForgetOwner(c);
            if (c->mAwoken) c->OnDestroy();
            c->mAlive.reset();
            mComponentOwnersGone.push_back(c->mOwner);
            mDirty = true;
        }
    }
    mScenes->ProcessPending();
    Compact();
}

void World::Compact() {
    if (!mDirty) return;
    mDirty = false;
    UnlistGoneFromTags();
    // Lists of components first, while every component they point at still exists.
    auto going = [](const Component* c) { return c->mDestroying; };
    std::erase_if(mUpdaters, going);
    std::erase_if(mLateUpdaters, going);
    std::erase_if(mPendingStart, going);
    std::erase_if(mWoken, going);
    // Objects that stay but lost components; an object that goes takes all of its own with it.
    for (GameObject* o : mComponentOwnersGone) {
        if (o->mDestroying) continue;
        std::erase_if(o->mComponents, [this](const auto& c) {
            if (c->mDestroying) UnlistByExactType(*c);
            return c->mDestroying;
        });
        o->ForgetLookups();
    }
    mComponentOwnersGone.clear();
    // The objects that went are freed now; their empty slots are closed up once they are a good share of
    // the list, so that a frame costs what died in it rather than what lives.
    for (GameObject* o : mObjectsGone) {
        for (const auto& c : o->mComponents) UnlistByExactType(*c);
        mObjects[o->mSlot].reset();
    }
    mEmptySlots += mObjectsGone.size();
    mObjectsGone.clear();
    if (mEmptySlots * EMPTY_SLOT_SHARE < mObjects.size()) return;
    std::erase_if(mObjects, [](const auto& o) { return !o; });
    for (std::size_t i = 0; i < mObjects.size(); ++i) mObjects[i]->mSlot = i;
    mEmptySlots = 0;
}

void World::StepSeconds(float seconds) {
    const double end = mTime.UnscaledNow() + seconds - 1e-6;
    while (mTime.UnscaledNow() < end) Step();
}

bool World::StepUntil(const std::function<bool()>& predicate, float maxSeconds) {
    const double end = mTime.UnscaledNow() + maxSeconds;
    while (!predicate()) {
        if (mTime.UnscaledNow() >= end) return false;
        Step();
    }
    return true;
}

}  // namespace platform
