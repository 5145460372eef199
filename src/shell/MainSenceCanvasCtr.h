// Keeps the main menu canvas ("MainCanVas") alive across scene loads, one copy for the run.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

class MainSenceCanvasCtr : public platform::Component {
  public:
    /// The copy that runs; null before the first one is created.
    static MainSenceCanvasCtr* Instance();

    void Awake() override;
};
