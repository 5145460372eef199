// The result popup's "Watch replay" button: the battle just fought, played back in a window of its own.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Registry.h"

/// On a button. Usable once the battle's recording is written (GamePlay.mReplayFile); a tap starts `ironvale
/// replay` on it, which plays it in its own window with its own throw-away data, so the player's game goes on
/// untouched.
class WatchReplayBtn : public platform::Component {
  public:
    static void Describe(platform::FieldSet<WatchReplayBtn>&) {}

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Watch();

  private:
    platform::Event<>::Id mClick = 0;
};
