// Entering and leaving the cash shop screen.
#include "shell/ShopMenu.h"

#include "platform/core/GameObject.h"
#include "profile/PlayerProfile.h"
#include "shell/ShopItemCtrl.h"
#include "widgets/MenuUIComponet.h"
#include "widgets/UpdateInventory.h"

namespace {

// Refreshes and shows the shop on entry, and slides it out on exit, hiding it only when the slide
// ends. Awake wires the back button, if a child of that name exists, and OnDestroy takes the
// listener off again. Offers and cash counters are found among the children at each entry.
platform::ui::Button* ShopButton(platform::GameObject& object, std::string_view name) {
    for (platform::ui::Button* button : object.GetComponentsInChildren<platform::ui::Button>(true)) {
        if (button->GetGameObject().Name() == name) return button;
    }
    return nullptr;
}

}  // namespace

void ShopMenu::Awake() {
    mBackBtn.Reset(ShopButton(GetGameObject(), "BackBtn"));
    if (platform::ui::Button* back = mBackBtn.Get()) {
        // Captures nothing and looks the menu manager up on each click, so it holds no pointer
        // that could go stale.
        mBackId = back->AddListener([] {
            if (MenuMng* menus = MenuMng::Instance()) menus->OnBackToMain();
        });
    }
}

void ShopMenu::OnDestroy() {
    if (platform::ui::Button* back = mBackBtn.Get()) back->RemoveListener(mBackId);
}

void ShopMenu::OnEnter() {
    ShowCash();
    // The catalogue may have been read after the cards started.
    for (ShopItemCtrl* offer : GetGameObject().GetComponentsInChildren<ShopItemCtrl>(true))
        offer->ShowLabels();
    if (auto* ui = GetGameObject().GetComponent<MenuUIComponet>()) ui->OnEnter();
}

void ShopMenu::ShowCash() {
    // The chip only hears payments while the screen is shown; cash won elsewhere is picked up here.
    const int cash = playerProfile::PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(
        playerProfile::ITEM_CASH);
    // Every counter below the screen gets the same total, written without separators: 12500 reads
    // "12500".
    for (UpdateInventory* chip : GetGameObject().GetComponentsInChildren<UpdateInventory>(true)) {
        if (platform::ui::Text* text = chip->TxGem.Get()) text->mText = std::to_string(cash);
    }
}

void ShopMenu::OnExit() {
    // Held by Ref because the callback runs after the slide, when the component may already be
    // destroyed.
    platform::Ref<MenuUIComponet> ui(GetGameObject().GetComponent<MenuUIComponet>());
    MenuMng::PlayMenuTrasition(&GetGameObject(), E_ANIM_VERTICAL_LTR, E_JUMP_OUT, [ui] {
        if (MenuUIComponet* screen = ui.Get()) screen->OnExit();
    });
}
