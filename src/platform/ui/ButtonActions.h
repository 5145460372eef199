// Clicks and the clickable switch of the button on an object, for screens that wire their buttons in code;
// an object without a button (or none at all) is passed over.
#pragma once

#include <functional>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/ui/Selectable.h"

namespace platform::ui {

/// Adds a click action to the object's button.
inline void OnClick(GameObject* object, std::function<void()> action) {
    if (auto* button = object ? object->GetComponent<Button>() : nullptr)
        button->AddListener(std::move(action));
}

inline void SetInteractable(GameObject* object, bool interactable) {
    if (auto* button = object ? object->GetComponent<Button>() : nullptr)
        button->mInteractable = interactable;
}

}  // namespace platform::ui
