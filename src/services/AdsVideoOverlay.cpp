// The countdown screen of the local rewarded-video stand-in.
#include "services/AdsVideoOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/services/RewardedVideo.h"

namespace GameFeatures {

namespace {

/// The local stand-in when it is the service in use, else null.
platform::services::LocalRewardedVideo* LocalVideo() {
    // The cast gives null when another service is current, and the overlay then keeps its panel
    // hidden.
    return dynamic_cast<platform::services::LocalRewardedVideo*>(
        &platform::services::RewardedVideoService::Current());
}

}  // namespace

// Rounds up, so 4.2 seconds left reads "Reward in 5 s" and 0 appears only when no time remains.
// Negative values count as 0.
std::string AdsVideoOverlay::CountdownText(float secondsLeft) {
    const int whole = static_cast<int>(std::ceil(std::max(0.0f, secondsLeft)));
    return "Reward in " + std::to_string(whole) + " s";
}

// The listener captures nothing and looks the video up at the press, so it acts on the service in
// use at that moment.
void AdsVideoOverlay::Start() {
    if (platform::ui::Button* close = mCloseBtn.Get()) {
        mCloseId = close->AddListener([] {
            if (platform::services::LocalRewardedVideo* video = LocalVideo()) video->Close();
        });
    }
}

// An id of 0 means Start never added a listener, so there is none to remove.
void AdsVideoOverlay::OnDestroy() {
    if (platform::ui::Button* close = mCloseBtn.Get(); close && mCloseId != 0)
        close->RemoveListener(mCloseId);
    mCloseId = 0;
}

void AdsVideoOverlay::Update() {
    platform::services::LocalRewardedVideo* video = LocalVideo();
    const bool showing = video && video->IsShowing();
    platform::GameObject* panel = mPanel.Get();
    // Switches the panel only when its state differs, not on every frame.
    if (panel && panel->ActiveSelf() != showing) panel->SetActive(showing);
    if (!showing) return;
    const float left = video->SecondsLeft();
    if (platform::ui::Text* text = mCountdownTxt.Get()) text->mText = CountdownText(left);
    // The bar fills as time runs down: with 12 of 30 seconds left it stands at 1 - 12 / 30 = 0.6.
    // The length test prevents a division by zero.
    if (platform::ui::Image* fill = mProgressFill.Get(); fill && video->mVideoSeconds > 0.0f) {
        fill->SetFillAmount(1.0f - left / video->mVideoSeconds);
    }
}

}  // namespace GameFeatures
