// What the progression screens take from the shared widgets: the screen part, the slide, the unlock
// sound, the message popup and the single-instance rule of the previews, in one place.
#pragma once

#include <string>

#include "campaign/CampaignLinks.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/SceneInstance.h"
#include "platform/core/World.h"
#include "widgets/MenuNavigation.h"
#include "widgets/MenuUIComponet.h"

namespace progression {

/// The screen's MenuUIComponet shows or hides its root; a screen without one shows or hides itself.
inline void ShowScreen(platform::Component& screen, bool shown) {
    if (auto* ui = screen.GetGameObject().GetComponent<MenuUIComponet>()) {
        if (shown) {
            ui->OnEnter();
        } else {
            ui->OnExit();
        }
        return;
    }
    screen.GetGameObject().SetActive(shown);
}

inline void Slide(platform::GameObject* node, E_MENU_TRANSITION_DIR dir, E_MENU_TRANSITION_TYPE type,
                  TransitionDoneCallback done) {
    MenuNavigator::PlayMenuTrasition(node, dir, type, std::move(done));
}

/// The troop-unlock sound on "SoundPlayer"; silent when the scene has none.
inline void PlayUnlockSound(platform::World& world) {
    if (auto* sound = platform::FindComponentOn<BattleSoundPlayer>(world, "SoundPlayer")) {
        sound->PlaySound(BattleSoundPlayer::SOUND_TROOP_UNLOCK);
    }
}

/// A one-button message on "PopupMng"; nothing when the scene has none.
inline void ShowMessage(platform::World& world, const std::string& text) {
    if (auto* popup = platform::FindComponentOn<MessagePopup>(world, "PopupMng")) {
        popup->ShowPopup(text, MessagePopup::POPUP_CONFIRM);
    }
}

/// The screen component T on the object `name` under "MainCanVas", hidden or not.
template <class T>
T* ScreenOnCanvas(platform::World& world, std::string_view name) {
    platform::GameObject* canvas = world.FindIncludingInactive("MainCanVas");
    return platform::ComponentOn<T>(platform::FindChild(canvas, name));
}

}  // namespace progression
