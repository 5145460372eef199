// A reload fill: empty when the reload starts, full when RELOAD_TIME has passed.
#include "widgets/ItemReloadCtrl.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

// Fills an image over RELOAD_TIME: StartReload rewinds the timer, then each Update passes the
// frame time to Advance until the fill is full.
void ItemReloadCtrl::StartReload() {
    mIstartReload = true;
    Timer = 0.0f;
}

void ItemReloadCtrl::Update() {
    Advance(GetWorld().GetTime().DeltaTime());
}

void ItemReloadCtrl::Advance(float deltaTime) {
    if (!mIstartReload) return;
    // With 5 seconds, a timer of 2 shows 0.4. A RELOAD_TIME of 0 goes straight to full without
    // dividing.
    if (RELOAD_TIME > Timer) {
        SetFill(Timer / RELOAD_TIME);
    } else {
        Timer = 0.0f;
        SetFill(1.0f);
        mIstartReload = false;
    }
    Timer += deltaTime;
}

void ItemReloadCtrl::SetFill(float amount) {
    if (auto* image = GetGameObject().GetComponent<platform::ui::Image>()) image->SetFillAmount(amount);
}
