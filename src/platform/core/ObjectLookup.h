// Small lookups and switches over object trees that screens and managers use everywhere; each one takes a
// missing object (null, or a handle that reads none) and answers null or does nothing.
#pragma once

#include <string_view>
#include <type_traits>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace platform {

/// The object at `path` ("Panel/OkBtn") below `parent`, inactive ones included.
inline GameObject* FindChild(GameObject* parent, std::string_view path) {
    Transform* child = parent ? parent->GetTransform().Find(path) : nullptr;
    return child ? &child->GetGameObject() : nullptr;
}

/// The `index`-th child of `parent`, or null past either end.
inline GameObject* ChildAt(GameObject* parent, int index) {
    if (!parent || index < 0 || index >= parent->GetTransform().ChildCount()) return nullptr;
    return &parent->GetTransform().GetChild(index)->GetGameObject();
}
inline GameObject* ChildAt(GameObject& parent, int index) {
    return ChildAt(&parent, index);
}

/// The first object named `name` anywhere below `root`, depth first in child order.
inline GameObject* FindDescendant(GameObject& root, std::string_view name) {
    for (GameObject* child : root.GetTransform().Children()) {
        if (child->Name() == name) return child;
        if (GameObject* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

template <class T>
T* ComponentOn(GameObject* object) {
    return object ? object->GetComponent<T>() : nullptr;
}

/// The component (or interface) T on the world's object of that name, inactive objects included.
template <class T>
T* FindComponentOn(World& world, std::string_view name) {
    return ComponentOn<T>(world.FindIncludingInactive(name));
}

inline void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

/// Shows or hides the referred object, or the object of the referred component.
template <class T>
void SetShown(const Ref<T>& ref, bool shown) {
    T* target = ref.Get();
    if constexpr (std::is_same_v<T, GameObject>) {
        SetShown(target, shown);
    } else {
        if (target) target->GetGameObject().SetActive(shown);
    }
}

}  // namespace platform
