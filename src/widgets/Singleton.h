// The generic single-instance component base: one instance of T per run, found or made on first use.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneInstance.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"

/// What every Singleton<T> shares whatever its T: the object-side hooks the statics call through.
class SingletonBase : public platform::Component {
  public:
    /// False keeps the object bound to its scene.
    virtual bool KeepAcrossScenes() const { return true; }
    virtual void Initialize() {}
    virtual void Deinitialize() {}

    /// Marks the object to survive scene loads, unless it carries a singleton that stays with its scene.
    static void MarkKeepAcrossScenes(platform::GameObject& object) {
        const auto* single = object.GetComponent<SingletonBase>();
        if (single && !single->KeepAcrossScenes()) return;
        object.GetWorld().DontDestroyOnLoad(object);
    }
};

/// Derive as `class TutorialManager : public Singleton<TutorialManager>`. Instance() finds the one live
/// T or makes one; a second T destroys itself at creation. Problems are only logged: callers must take a
/// null Instance() after the instance was destroyed or when duplicates exist.
template <class T>
class Singleton : public SingletonBase {
  public:
    static constexpr const char* HOLDER_NAME = "SingletonHolder(Singleton)";
    static constexpr const char* GLOBAL_HOLDER_NAME = "GlobalManagers";

    static T* Instance() {
        if (_quitting) {
            platform::log::Warn("[Singleton] Instance '" + TypeName() +
                                "' already destroyed on application quit. Won't create again!");
            return nullptr;
        }
        std::lock_guard<std::mutex> guard(_lock);
        platform::World* world = platform::World::CurrentOrNull();
        if (!_instance && world) {
            const std::vector<T*> live = world->FindObjectsOfType<T>(true);
            if (live.size() > 1) {
                platform::log::Error(
                    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                    "Reopening the scene might fix it.");
                return nullptr;
            }
            if (live.size() == 1) {
                _instance.Reset(live.front());
                MarkKeepAcrossScenes(live.front()->GetGameObject());
                platform::log::Info("[Singleton] Using instance already created: " +
                                    live.front()->GetGameObject().Name());
            } else {
                MakeInstance(*world);
            }
        }
        T* instance = _instance.Get();
        if (instance && !_initialized) {
            instance->Initialize();
            _initialized = true;
        }
        return instance;
    }

    static bool IsNotNull() { return static_cast<bool>(_instance); }

    /// Destroys the instance's object at once and forgets every state, so a new instance may be made.
    static void ResetSingleton() {
        if (T* instance = _instance.Get()) instance->GetWorld().DestroyImmediate(instance->GetGameObject());
        _instance.Reset();
        _quitting = false;
        _initialized = false;
    }

    /// The creation handler: the first T becomes the instance; a later one removes its object.
    void Awake() override {
        if (!ClaimInstance(_instance, static_cast<T&>(*this))) return;
        MarkKeepAcrossScenes(GetGameObject());
        _quitting = false;
    }

    /// The destruction handler: only the instance's end counts; after it no new instance is made.
    void OnDestroy() override {
        if (_instance.Get() != this) return;
        platform::log::Warn("[Singleton] Destroy: " + GetGameObject().Name());
        _quitting = true;
        if (_initialized) Deinitialize();
        _initialized = false;
        _instance.Reset();
    }

    /// T's type name as written in the code.
    static std::string TypeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
    }

  private:
    static void MakeInstance(platform::World& world) {
        platform::GameObject& object = world.CreateObject(TypeName() + "(Singleton)");
        object.AddComponent<T>();
        MarkKeepAcrossScenes(object);
        platform::GameObject* holder = world.FindIncludingInactive(HOLDER_NAME);
        if (!holder) holder = world.FindIncludingInactive(GLOBAL_HOLDER_NAME);
        if (holder) {
            platform::Transform& transform = object.GetTransform();
            transform.SetParent(&holder->GetTransform(), false);
            transform.SetPosition({});
            transform.SetLocalPosition({});
            transform.SetLocalScale(platform::Vector3::One());
        }
        platform::log::Info("[Singleton] An instance of " + TypeName() + " is needed in the scene, so '" +
                            object.Path() + "' was created to stay across scene loads.");
    }

    static inline std::mutex _lock;            ///< guards the lookup and creation in Instance
    static inline platform::Ref<T> _instance;  ///< the single instance, none before the first
    static inline bool _initialized = false;   ///< Initialize ran for the current instance
    static inline bool _quitting = false;      ///< the instance was destroyed; none is made again
};
