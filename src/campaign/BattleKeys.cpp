// The keyboard in a campaign battle, pressing the HUD's buttons through the UI router.
#include "campaign/BattleKeys.h"

#include "campaign/GamePlay.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/ui/InputRouter.h"

namespace {

using platform::ChildAt;
using platform::FindChild;

}  // namespace

// Listens to the router's keys while enabled and answers each known one with a Click on a HUD
// button, so no battle logic is repeated here. The buttons are found at each key press through
// mGamePlay, registered here by name; without it OnKey does nothing. A button that is not found is
// passed over.
void BattleKeys::Describe(platform::FieldSet<BattleKeys>& f) {
    f.Field("mGamePlay", &BattleKeys::mGamePlay);
}

void BattleKeys::OnEnable() {
    // The callback holds a bare `this`, so the id is kept for OnDisable to take the subscription
    // back.
    mSubscription = GetWorld().System<platform::ui::InputRouter>().onKey.Subscribe(
        [this](const std::string& key) { OnKey(key); });
}

void BattleKeys::OnDisable() {
    GetWorld().System<platform::ui::InputRouter>().onKey.Unsubscribe(mSubscription);
    mSubscription = 0;
}

void BattleKeys::OnKey(const std::string& key) {
    GamePlay* gamePlay = mGamePlay.Get();
    if (!gamePlay) return;
    if (key == "Escape") {
        TogglePause(*gamePlay);
    } else if (key == "S" || key == "s" || key == "Space") {
        PressSpeedButton(*gamePlay);
    } else if (key == "A" || key == "a") {
        PressBarButton(*gamePlay, 0);
    } else if (key.size() == 1 && key[0] >= '1' && key[0] < '1' + FORMATION_KEYS) {
        // Child 0 of the bar is the attack button, so the digit is the child's index as it stands:
        // "1" presses child 1, "4" child 4. "0" and "5" fall outside the range, and the length
        // test keeps out longer key names that begin with a digit.
        PressBarButton(*gamePlay, key[0] - '0');
    }
}

void BattleKeys::TogglePause(GamePlay& gamePlay) {
    platform::GameObject* ui = gamePlay.mMainUI.Get();
    if (!ui) return;
    platform::ui::InputRouter& router = GetWorld().System<platform::ui::InputRouter>();
    platform::GameObject* popup = FindChild(ui, "BattlePausePopup");
    if (popup && popup->ActiveInHierarchy()) {
        if (platform::GameObject* resume = FindChild(ui, "BattlePausePopup/Panel/ResumeBtn"))
            router.Click(*resume);
        // Leaves even when no resume button was found, so the pause button is not pressed while
        // the popup is up.
        return;
    }
    if (platform::GameObject* pause = FindChild(ui, "Button_Pause")) router.Click(*pause);
}

void BattleKeys::PressBarButton(GamePlay& gamePlay, int child) {
    if (platform::GameObject* button = ChildAt(gamePlay.mBottomLayer.Get(), child))
        GetWorld().System<platform::ui::InputRouter>().Click(*button);
}

void BattleKeys::PressSpeedButton(GamePlay& gamePlay) {
    if (platform::GameObject* button = FindChild(gamePlay.mMainUI.Get(), "Button_Speed"))
        GetWorld().System<platform::ui::InputRouter>().Click(*button);
}
