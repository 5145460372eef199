// The scene-persistent single instance of the game's managers: the first copy keeps running across
// scene loads, and the copies a reload of the menu scene brings destroy themselves at creation.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

/// Call from Awake. True when `self` became the instance (its object now survives scene loads); false
/// when another copy already is, in which case this copy's object is destroyed.
template <class T>
bool ClaimSceneInstance(platform::Ref<T>& instance, T& self) {
    if (instance) {
        self.GetWorld().Destroy(self.GetGameObject());
        return false;
    }
    instance.Reset(&self);
    self.GetWorld().DontDestroyOnLoad(self.GetTransform().Root().GetGameObject());
    return true;
}
