// The result popup's "Watch replay" button: the battle just fought, played back in a window of its own.
#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/core/Registry.h"

/// On a button. Usable once the battle's recording is written, which the recorder tells every such button;
/// a tap starts `ironvale replay` on it, which plays it in its own window with its own throw-away data, so
/// the player's game goes on untouched.
class WatchReplayBtn : public platform::Component {
  public:
    std::string mReplayFile;  ///< the recording of the battle just fought; empty before it is written

    static void Describe(platform::FieldSet<WatchReplayBtn>&) {}

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Watch();

  private:
    platform::Event<>::Id mClick = 0;
};
