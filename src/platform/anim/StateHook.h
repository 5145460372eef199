// State hooks: behaviour attached to an animator state (enter, update, exit), and their registry by name.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/Registry.h"

namespace platform {

class Animator;

/// What a hook is told about the state it is attached to.
struct AnimatorStateInfo {
    std::string_view name;        ///< the state's name, as the controller spells it
    int index = -1;               ///< the state's index in its controller
    float length = 0.0f;          ///< seconds of the clip at speed 1
    float speed = 1.0f;           ///< playback factor now in effect (state × speed parameter × animator)
    float normalizedTime = 0.0f;  ///< 0..1 over one pass; a looping state counts on past 1
    bool loop = false;

    bool IsName(std::string_view stateName) const { return name == stateName; }
};

/// Behaviour of one animator state. In a change of state the old state's exit hooks run, then the new
/// state's enter hooks, in the same frame; update hooks run once per frame while the state is current.
class StateHook {
  public:
    virtual ~StateHook() = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {
        (void)animator;
        (void)state;
    }
    /// An override never calls this default: once it has run, the hook is known to have no update.
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {
        (void)animator;
        (void)state;
        mHasUpdate = false;
    }
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state) {
        (void)animator;
        (void)state;
    }
    /// False once the default OnStateUpdate ran: calling it again would do nothing.
    bool HasUpdate() const { return mHasUpdate; }

  private:
    bool mHasUpdate = true;
};

/// One editor-set field of a hook type.
struct HookFieldInfo {
    std::string name;
    std::function<bool(StateHook&, const nlohmann::json&, ApplyContext&)> read;
};

struct HookTypeInfo {
    std::string name;
    std::function<std::unique_ptr<StateHook>()> make;
    std::vector<HookFieldInfo> fields;
    const HookFieldInfo* FindField(std::string_view field) const;
};

/// Declares the editor-set fields of a hook type, read with the same codecs as component fields:
/// `static void Describe(platform::HookFieldSet<T>& f) { f.Field("boolName", &T::boolName); }`.
template <class T>
class HookFieldSet {
  public:
    explicit HookFieldSet(HookTypeInfo& info) : mInfo(info) {}
    template <class V>
    HookFieldSet& Field(std::string name, V T::*member) {
        HookFieldInfo f;
        f.name = std::move(name);
        f.read = [member](StateHook& hook, const nlohmann::json& j, ApplyContext& ctx) {
            return FieldCodec<V>::Read(j, static_cast<T&>(hook).*member, ctx);
        };
        mInfo.fields.push_back(std::move(f));
        return *this;
    }

  private:
    HookTypeInfo& mInfo;
};

template <class T>
concept DescribableHook = requires(HookFieldSet<T>& f) {
    T::Describe(f);
};

/// Hook types that controller assets can name. Registration is explicit, like components'; a later
/// registration under the same name replaces the earlier one.
class StateHookRegistry {
  public:
    static StateHookRegistry& Global();

    template <class T>
    void Register(std::string name) {
        static_assert(std::is_base_of_v<StateHook, T>, "a hook type derives from StateHook");
        auto info = std::make_unique<HookTypeInfo>();
        info->name = name;
        info->make = [] { return std::make_unique<T>(); };
        if constexpr (DescribableHook<T>) {
            HookFieldSet<T> fields(*info);
            T::Describe(fields);
        }
        mByName[std::move(name)] = std::move(info);
    }
    const HookTypeInfo* Find(std::string_view name) const;

    /// A new hook of the named type with its fields set from `fields` (references resolve through the
    /// context once all are read); null with *error on an unknown type or a bad field.
    std::unique_ptr<StateHook> Make(std::string_view type, const nlohmann::json& fields, ApplyContext& ctx,
                                    std::string* error) const;

  private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::unique_ptr<HookTypeInfo>, NameHash, std::equal_to<>> mByName;
};

}  // namespace platform
