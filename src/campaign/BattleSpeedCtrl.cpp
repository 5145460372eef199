// The battle's speed button: applies the saved speed when the battle opens and drops back to ×1 when it
// closes.
#include "campaign/BattleSpeedCtrl.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/io/Preferences.h"
#include "platform/ui/Selectable.h"

void BattleSpeedCtrl::Describe(platform::FieldSet<BattleSpeedCtrl>& f) {
    f.Field("mLabel", &BattleSpeedCtrl::mLabel);
}

void BattleSpeedCtrl::OnEnable() {
    // Anything but the fast speed (a hand-edited or missing entry) plays at the normal one.
    const int saved = platform::Preferences::GetInt(SPEED_PREF, NORMAL);
    Apply(saved == FAST ? FAST : NORMAL);
    if (auto* button = GetGameObject().GetComponent<platform::ui::Button>())
        mClickSubscription = button->AddListener([this] { ToggleSpeed(); });
}

void BattleSpeedCtrl::OnDisable() {
    if (auto* button = GetGameObject().GetComponent<platform::ui::Button>())
        button->RemoveListener(mClickSubscription);
    mClickSubscription = 0;
    GetWorld().GetTime().SetStepsPerFrame(NORMAL);
}

void BattleSpeedCtrl::Start() {
    ShowLabel();
}

void BattleSpeedCtrl::ToggleSpeed() {
    Apply(mSpeed == FAST ? NORMAL : FAST);
    platform::Preferences::SetInt(SPEED_PREF, mSpeed);
}

void BattleSpeedCtrl::Apply(int speed) {
    mSpeed = speed;
    GetWorld().GetTime().SetStepsPerFrame(speed);
    ShowLabel();
}

void BattleSpeedCtrl::ShowLabel() {
    if (platform::ui::Text* label = mLabel.Get()) label->mText = mSpeed == FAST ? "x2" : "x1";
}
