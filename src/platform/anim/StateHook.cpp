// The registry of state hook types and the making of hooks from controller assets.
#include "platform/anim/StateHook.h"

#include <nlohmann/json.hpp>

namespace platform {

// Turns a hook type name and a JSON object into a configured hook. Make finds the type in the
// registry, builds a blank instance, then hands each JSON key to the reader that FindField returns
// for it. An unknown name or mistyped value gives null, with the reason in *error if the caller
// passed one.
const HookFieldInfo* HookTypeInfo::FindField(std::string_view field) const {
    for (const HookFieldInfo& f : fields) {
        if (f.name == field) return &f;
    }
    return nullptr;
}

StateHookRegistry& StateHookRegistry::Global() {
    static StateHookRegistry registry;
    return registry;
}

const HookTypeInfo* StateHookRegistry::Find(std::string_view name) const {
    auto it = mByName.find(name);
    return it == mByName.end() ? nullptr : it->second.get();
}

std::unique_ptr<StateHook> StateHookRegistry::Make(std::string_view type, const nlohmann::json& fields,
                                                   ApplyContext& ctx, std::string* error) const {
    auto fail = [&](std::string message) -> std::unique_ptr<StateHook> {
        if (error) *error = std::move(message);
        return nullptr;
    };
    const HookTypeInfo* info = Find(type);
    if (!info) return fail("unknown hook type \"" + std::string(type) + "\"");
    std::unique_ptr<StateHook> hook = info->make();
    if (!fields.is_object()) return fail("the fields of hook " + info->name + " must be a JSON object");
    for (const auto& [key, value] : fields.items()) {
        const HookFieldInfo* field = info->FindField(key);
        if (!field) return fail("hook " + info->name + " has no field \"" + key + "\"");
        // The reader casts the hook to its registered type, so it must come from the same info
        // that made the hook. On failure the half-filled hook is destroyed here.
        if (!field->read(*hook, value, ctx))
            return fail("hook " + info->name + "." + key + " has the wrong type");
    }
    return hook;
}

}  // namespace platform
