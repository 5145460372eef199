// The result popup's "Watch replay" button.
#include "replay/WatchReplayBtn.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/io/Process.h"
#include "platform/io/Resources.h"
#include "platform/ui/Selectable.h"
#include "replay/ReplaySystem.h"

namespace replay {
namespace {

// The pointer leads into the ReplaySystem's own path, so use it at once: the next recording
// written changes what it points to.
const std::filesystem::path* LatestRecording(platform::World& world) {
    const ReplaySystem* system = world.FindSystem<ReplaySystem>();
    if (!system || system->LastWritten().empty()) return nullptr;
    return &system->LastWritten();
}

}  // namespace

void WatchReplayBtn::OnEnable() {
    if (auto* button = GetGameObject().GetComponent<platform::ui::Button>())
        mClick = button->AddListener([this] { Watch(); });
}

// Undoes OnEnable, so a button that is hidden and shown again does not start the replay twice per
// press.
void WatchReplayBtn::OnDisable() {
    if (auto* button = GetGameObject().GetComponent<platform::ui::Button>()) button->RemoveListener(mClick);
    mClick = 0;
}

// Checked on every update because the popup may be enabled before the recording is written.
void WatchReplayBtn::Update() {
    // Headless runs and battles not yet written have nothing to show.
    if (auto* button = GetGameObject().GetComponent<platform::ui::Button>())
        button->mInteractable = LatestRecording(GetWorld()) != nullptr;
}

// Looks the file up again at the press and hands its path to a new process of the game. The
// running game carries on, and a failed launch only logs a warning.
void WatchReplayBtn::Watch() {
    const std::filesystem::path* file = LatestRecording(GetWorld());
    if (!file) return;
    std::string error;
    if (!platform::LaunchSelf({"--assets", platform::Resources::Root().string(), "replay", file->string()},
                              &error))
        platform::log::Warn("cannot start the replay: " + error);
}

}  // namespace replay
