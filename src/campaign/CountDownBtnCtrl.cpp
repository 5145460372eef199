// The cooldown of a skill or boost button and its fill.
#include "campaign/CountDownBtnCtrl.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

void CountDownBtnCtrl::Awake() {
    ResetCounter();
}

void CountDownBtnCtrl::Update() {
    Advance(GetWorld().GetTime().DeltaTime());
}

void CountDownBtnCtrl::StartCounter() {
    if (!IsReady()) return;
    mCounter = 0.0f;
    SetFill(0.0f);
}

void CountDownBtnCtrl::ResetCounter() {
    mCounter = mDuration;
    SetFill(1.0f);
}

void CountDownBtnCtrl::Advance(float deltaTime) {
    if (IsReady()) return;
    // The fill lags the counter by one frame, as the dial has always been drawn.
    SetFill(mDuration > 0.0f ? mCounter / mDuration : 1.0f);
    mCounter = std::min(mCounter + deltaTime, mDuration);
    if (mCounter == mDuration) SetFill(1.0f);
}

void CountDownBtnCtrl::SetFill(float amount) {
    if (auto* image = GetGameObject().GetComponent<platform::ui::Image>()) image->SetFillAmount(amount);
}
