// The one single-instance rule of the game's managers: the first copy to wake is the instance and a later
// copy destroys its object. ClaimSceneInstance also keeps the instance's scene root across scene loads;
// Singleton<T> makes its instance on demand on the same claim.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace platform {

/// Call from Awake. True when `self` is the instance now; false when another copy already is, in which
/// case this copy's object is destroyed.
template <class T>
bool ClaimInstance(Ref<T>& instance, T& self) {
    if (instance && instance.Get() != &self) {
        self.GetWorld().Destroy(self.GetGameObject());
        return false;
    }
    instance.Reset(&self);
    return true;
}

/// Call from Awake. ClaimInstance, and the instance's scene root (its object, for a root object) then
/// survives scene loads.
template <class T>
bool ClaimSceneInstance(Ref<T>& instance, T& self) {
    if (!ClaimInstance(instance, self)) return false;
    self.GetWorld().DontDestroyOnLoad(self.GetTransform().Root().GetGameObject());
    return true;
}

}  // namespace platform
