// Registers the replay components by their class names.
#include "replay/RegisterReplay.h"

#include "replay/WatchReplayBtn.h"

void RegisterReplayComponents(platform::ComponentRegistry& registry) {
    registry.Register<replay::WatchReplayBtn>("WatchReplayBtn");
}
