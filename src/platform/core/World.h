// The world: every live game object, the frame driver, scenes, and the engine systems hooked into a frame.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace platform {

/// The phases of one frame, in the order World::Step runs them.
enum class Phase {
    Input,       ///< taps and keys of the window, so this frame's logic sees them
    Timers,      ///< delayed calls and routines, before updates, so a call due now acts in this frame
    Update,      ///< Start of new components, then every Update
    Animation,   ///< animators advance and fire their state hooks after the units chose their moves
    Navigation,  ///< agents move toward the destinations set during Update
    Physics,     ///< trigger contacts of the positions just reached
    Tweens,      ///< tweens last, so they override any position set above
    LateUpdate,  ///< every LateUpdate, seeing the final positions of the frame
    EndOfFrame,  ///< routines waiting for the end of the frame
    Destruction  ///< objects destroyed this frame go, handles read none; pending scene loads happen
};

/// Where a system acts among the systems of one phase, first to last: the one list of that order. A system
/// type names its slot (`static constexpr SystemSlot SLOT = ...`); systems of one slot, and those that name
/// none (last), act in the order they were first asked for.
enum class SystemSlot {
    Playback,    ///< Input: a recording's commands of the frame go in before the window's input is handed out
    Input,       ///< Input: the window's taps and keys reach the UI; Destruction: the frame's presses end
    Animation,   ///< alone in its phase
    Navigation,  ///< alone in its phase
    Physics,     ///< alone in its phase; hears of every object destroyed before the object's components go
    Tweens,      ///< alone in its phase
    Camera,      ///< LateUpdate: the camera settles on the frame's final positions before anything is laid
                 ///< over its view
    Layout,      ///< LateUpdate: UI layouts and scrolls, before the game places its overlays in them
    Spawners,    ///< Update: spawners, towers and bosses act before the units move, on the positions the last
                 ///< frame left (the battles are balanced on this order); LateUpdate: their labels
    Units,       ///< Update: the units; LateUpdate: their bars and labels over the camera's final view
    Unlisted,    ///< a system that names no slot
};

class World;

/// An engine system (navigation, physics, animation, tweens, ...) that takes part in the frame.
class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
    virtual void OnPhase(Phase phase, World& world) {
        (void)phase;
        (void)world;
    }
    /// Called before the object's components are destroyed.
    virtual void OnObjectDestroyed(GameObject& object) { (void)object; }
};

/// Progress of a background scene load.
struct AsyncOperation {
    float progress = 0.0f;  ///< 0..1; holds at 0.9 while activation is not allowed
    bool isDone = false;
    bool allowSceneActivation = true;  ///< false keeps the loaded scene waiting
    std::string sceneName;
    std::string error;  ///< set when the scene could not be loaded
};

enum class LoadSceneMode { Single };

class SceneManager {
  public:
    explicit SceneManager(World& world) : mWorld(world) {}
    ~SceneManager();

    /// Replaces the scene at the end of this frame: every object not kept across loads is destroyed
    /// and the document "Scenes/<name>" is instantiated.
    void LoadScene(std::string_view name);
    /// Replaces the scene at once (start-up and tests). False with *error when the document is bad.
    bool LoadSceneNow(std::string_view name, std::string* error = nullptr);
    /// Reads and parses the document on a worker thread during the rest of the frame; from the end of
    /// that frame progress is 0.9, and the scene activates at the end of the first frame in which
    /// `allowSceneActivation` is true.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    const std::string& ActiveSceneName() const { return mActive; }
    /// Fired after the new scene's objects exist and have run Awake/OnEnable, before their Start.
    Event<const std::string&, LoadSceneMode> sceneLoaded;
    /// Fired as a scene begins to replace the old one, before any of its objects exist: the last moment
    /// at which the clocks and the random source are as the scene will first see them.
    Event<const std::string&> sceneActivating;

    void ProcessPending();  ///< called by the world in the destruction phase

  private:
    struct Pending;
    bool Activate(std::string_view name, const void* parsedDocument, std::string* error);

    World& mWorld;
    std::string mActive;
    std::string mSyncPending;
    std::vector<std::shared_ptr<Pending>> mAsync;
};

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world game code runs in (the newest live one).
    static World& Current();
    static World* CurrentOrNull();

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    /// Destroys at the end of the frame (after `delaySeconds` of game time when > 0).
    void Destroy(GameObject& object, float delaySeconds = 0.0f);
    void Destroy(Component& component);
    /// Destroys now, running OnDisable/OnDestroy immediately.
    void DestroyImmediate(GameObject& object);
    void DontDestroyOnLoad(GameObject& object);
    bool IsPersistent(const GameObject& object) const;

    /// An active object by name, or by path from a root ("MainUI/CharHPBar"); first in creation order.
    GameObject* Find(std::string_view nameOrPath) const;
    /// Like Find, including inactive objects.
    GameObject* FindIncludingInactive(std::string_view nameOrPath) const;
    /// Active objects with the tag, in creation order.
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* FindWithTag(std::string_view tag) const;
    /// Calls `fn` for each active object with the tag, in creation order, without building a list.
    void ForEachWithTag(std::string_view tag, const std::function<void(GameObject&)>& fn) const;
    /// Components that are a T, object by object in creation order; inactive objects' only when asked.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        if constexpr (std::is_final_v<T>) {
            // Nothing derives from T: its own list holds every one, without a look at every object.
            for (Component* c : OfExactType(typeid(T))) {
                if (!c->mDestroying && !c->mOwner->mDestroying &&
                    (includeInactive || c->mOwner->ActiveInHierarchy())) {
                    out.push_back(static_cast<T*>(c));
                }
            }
            return out;
        }
        for (const auto& o : mObjects) {
            if (!o || o->mDestroying || (!includeInactive && !o->ActiveInHierarchy())) continue;
            for (T* t : o->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    /// Root objects in creation order.
    std::vector<GameObject*> Roots() const;
    std::size_t ObjectCount() const;

    Time& GetTime() { return mTime; }
    const Time& GetTime() const { return mTime; }
    Scheduler& GetScheduler() { return *mScheduler; }
    SceneManager& Scenes() { return *mScenes; }

    /// The engine system of type T, made on first use; inside a phase, systems act in the order of their
    /// slots (SystemSlot).
    template <class T>
    T& System() {
        if (WorldSystem* known = SystemOfType(typeid(T))) return static_cast<T&>(*known);
        auto sys = std::make_unique<T>(*this);
        T& ref = *sys;
        mSystemIndex.emplace(std::type_index(typeid(T)), mSystems.size());
        mSystemTypes.push_back(&typeid(T));
        mSystems.push_back(std::move(sys));
        if constexpr (requires { T::SLOT; }) {
            AddToPhaseOrder(ref, T::SLOT);
        } else {
            AddToPhaseOrder(ref, SystemSlot::Unlisted);
        }
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        return static_cast<T*>(SystemOfType(typeid(T)));
    }

    /// Runs one frame of `realSeconds` (the fixed step when 0); see Phase for the order.
    void Step(float realSeconds = 0.0f);
    /// Runs fixed steps until `seconds` of unscaled time have passed (tests and headless runs).
    void StepSeconds(float seconds);
    /// Runs fixed steps until the predicate holds or `maxSeconds` pass; true when it held.
    bool StepUntil(const std::function<bool()>& predicate, float maxSeconds);
    Phase CurrentPhase() const { return mPhase; }

    // Used by GameObject and Component.
    void OnComponentAttached(Component& component, bool deferAwake);
    void OnActiveChanged(GameObject& object, bool wasActive);
    void OnTagChanged(GameObject& object, const std::string& oldTag);
    void OnComponentEnabledChanged(Component& component);
    /// Runs Awake/OnEnable for components of an instantiated tree that deferred them.
    void AwakeTree(GameObject& root);

  private:
    /// The components whose type is exactly `type`, in the order FindObjectsOfType gives them; the list is
    /// made the first time a type is asked for and kept up as components come and go.
    const std::vector<Component*>& OfExactType(const std::type_info& type) const;
    void ListByExactType(Component& component);
    void UnlistByExactType(const Component& component);

    struct SlottedSystem {
        WorldSystem* system;
        SystemSlot slot;
    };
    void AddToPhaseOrder(WorldSystem& system, SystemSlot slot);
    /// The system of that type, or null. Units ask for systems many times a frame: the few types are
    /// compared by address first, and by name (as std::type_index does) only when that finds none.
    WorldSystem* SystemOfType(const std::type_info& type) const {
        for (std::size_t i = 0; i < mSystemTypes.size(); ++i) {
            if (mSystemTypes[i] == &type) return mSystems[i].get();
        }
        auto it = mSystemIndex.find(std::type_index(type));
        return it == mSystemIndex.end() ? nullptr : mSystems[it->second].get();
    }
    void RunPhase(Phase phase);
    void RunStarts();
    /// Adds the components just started to both update lists.
    void ListUpdaters(std::vector<Component*>& started);
    void RunUpdates(bool late);
    void RunDestruction();
    void DestroyTree(GameObject& object);
    /// Takes the objects destroyed since the last call out of their tags' lists, while their memory is
    /// still there; the walks over a tag skip a destroyed object until then.
    void UnlistGoneFromTags();
    void EnableComponent(Component& c);
    /// A component set aside by a start pass may now be ready: the next pass looks at it again.
    void Wake(Component& c);
    void DisableComponent(Component& c);
    void Compact();
    GameObject* FindImpl(std::string_view nameOrPath, bool includeInactive) const;

    World* mPrevious = nullptr;
    Time mTime;
    std::unique_ptr<Scheduler> mScheduler;
    std::unique_ptr<SceneManager> mScenes;
    /// One empty slot in this many objects closes up the list.
    static constexpr std::size_t EMPTY_SLOT_SHARE = 8;

    std::vector<std::unique_ptr<GameObject>> mObjects;  ///< creation order; null slots until compaction
    /// Started components whose Update (LateUpdate) the frame calls, in creation order; destroyed ones
    /// until compaction.
    std::vector<Component*> mUpdaters;
    std::vector<Component*> mLateUpdaters;
    /// Component types known to lack an Update (LateUpdate): one of them ran the default hook.
    std::unordered_set<std::type_index> mTypesWithoutUpdate;
    std::unordered_set<std::type_index> mTypesWithoutLateUpdate;
    std::vector<GameObject*> mObjectsGone;          ///< destroyed since the last compaction
    std::vector<GameObject*> mComponentOwnersGone;  ///< lost a component since the last compaction
    std::size_t mEmptySlots = 0;                    ///< null slots in mObjects
    std::vector<Component*> mPendingStart;          ///< attached and not yet looked at by a start pass
    /// Components a start pass set aside as inactive or disabled (Component::mParked) that have since
    /// been enabled or seen their object become active; the next pass looks at these alone, in creation
    /// order. One set aside and never woken cannot be ready, so no pass looks at it.
    std::vector<Component*> mWoken;
    /// Hashes a tag as a std::string would, so that a lookup by a view makes no string.
    struct TagHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view tag) const { return std::hash<std::string_view>{}(tag); }
    };
    /// Creation order per tag.
    std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> mTagIndex;
    /// A destroyed object and the list of its tag, until UnlistGoneFromTags takes it out: a world going
    /// down or a wave dying then costs one pass over each list instead of one per object.
    struct TagLeaver {
        std::vector<GameObject*>* list = nullptr;
        GameObject* object = nullptr;
    };
    std::vector<TagLeaver> mTagLeavers;
    std::vector<GameObject*> mTagLeaverScratch;  ///< one list's leavers, sorted by address
    /// ForEachWithTag's copies of a tag's list, one per depth of walks inside walks (a deque: a deeper one
    /// joining moves none of those in use).
    mutable std::deque<std::vector<GameObject*>> mTagWalks;
    mutable std::size_t mTagWalkDepth = 0;
    /// Components by their exact type, for the types asked for so far (see OfExactType).
    mutable std::unordered_map<std::type_index, std::vector<Component*>> mByExactType;
    std::vector<Ref<GameObject>> mPendingDestroy;
    std::vector<Ref<Component>> mPendingComponentDestroy;
    std::vector<std::unique_ptr<WorldSystem>> mSystems;
    std::unordered_map<std::type_index, std::size_t> mSystemIndex;
    std::vector<const std::type_info*> mSystemTypes;  ///< the type of each of mSystems, by index
    std::vector<SlottedSystem> mPhaseOrder;  ///< every system, by slot, then in the order first asked for
    std::size_t mSystemCursor = 0;           ///< the system acting while a phase runs its systems
    bool mRunningSystems = false;
    unsigned long long mNextObjectId = 0;
    unsigned long long mNextComponentOrder = 0;
    Phase mPhase = Phase::Destruction;
    bool mDirty = false;
    bool mShuttingDown = false;
};

}  // namespace platform
