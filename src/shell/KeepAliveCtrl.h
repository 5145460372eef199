// Keeps an object of "MainGame" (its 3D backdrop) alive across scene loads, one copy for the run.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

class KeepAliveCtrl : public platform::Component {
  public:
    /// The copy that runs; null before the first one is created.
    static KeepAliveCtrl* Instance();

    void Awake() override;
};
