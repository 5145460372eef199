// The troop screens' tutorial pointers: the screens tell a pointer that shows when the player did what
// it points at. The tutorial's pointing hand implements it; a plain pointer object is just hidden.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class TutorialPointer {
  public:
    virtual ~TutorialPointer() = default;
    /// The player did the pointed action: on to the next point, or away after the last one.
    virtual void OnNextStep() = 0;
};

namespace progression {

/// A pointer that is showing moves on one step: a pointing hand goes to its next point, any other
/// pointer hides.
inline void AdvancePointer(const platform::Ref<platform::GameObject>& pointer) {
    platform::GameObject* object = pointer.Get();
    if (!object || !object->ActiveSelf()) return;
    if (auto* hand = object->GetComponent<TutorialPointer>()) {
        hand->OnNextStep();
    } else {
        object->SetActive(false);
    }
}

}  // namespace progression
