// The result popup's "Watch replay" button.
#include "campaign/WatchReplayBtn.h"

#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/io/Process.h"
#include "platform/io/Resources.h"
#include "platform/ui/Selectable.h"

// Turns a click on the button beside this component into a second process that plays the
// recording. The listener lives only between OnEnable and OnDisable, and Update keeps the button
// tappable only while a recording path is set.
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
        button->mInteractable = !mReplayFile.empty();
}

void WatchReplayBtn::Watch() {
    // Watch is public and may be called without a click, so it checks the path itself instead of
    // relying on Update having disabled the button.
    if (mReplayFile.empty()) return;
    std::string error;
    if (!platform::LaunchSelf({"--assets", platform::Resources::Root().string(), "replay", mReplayFile},
                              &error))
        platform::log::Warn("cannot start the replay: " + error);
}
