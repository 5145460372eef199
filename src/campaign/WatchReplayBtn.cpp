// The result popup's "Watch replay" button.
#include "campaign/WatchReplayBtn.h"

#include "campaign/GamePlay.h"

#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/io/Process.h"
#include "platform/io/Resources.h"
#include "platform/ui/Selectable.h"

namespace {

/// The recording of the battle in this scene; null headless and before the battle has ended.
const std::string* LatestRecording(platform::World& world) {
    const GamePlay* gamePlay = platform::FindComponentOn<GamePlay>(world, "GamePlay");
    if (!gamePlay || gamePlay->mReplayFile.empty()) return nullptr;
    return &gamePlay->mReplayFile;
}

}  // namespace

void WatchReplayBtn::OnEnable() {
    if (auto* button = GetGameObject().GetComponent<platform::ui::Button>())
        mClick = button->AddListener([this] { Watch(); });
}

void WatchReplayBtn::OnDisable() {
    if (auto* button = GetGameObject().GetComponent<platform::ui::Button>()) button->RemoveListener(mClick);
    mClick = 0;
}

void WatchReplayBtn::Update() {
    // Headless runs and battles not yet written have nothing to show.
    if (auto* button = GetGameObject().GetComponent<platform::ui::Button>())
        button->mInteractable = LatestRecording(GetWorld()) != nullptr;
}

void WatchReplayBtn::Watch() {
    const std::string* file = LatestRecording(GetWorld());
    if (!file) return;
    std::string error;
    if (!platform::LaunchSelf({"--assets", platform::Resources::Root().string(), "replay", *file}, &error))
        platform::log::Warn("cannot start the replay: " + error);
}
