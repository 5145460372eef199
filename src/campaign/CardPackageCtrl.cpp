// One pack offer: checks the price against the purchase, asks to confirm and hands the purchase over.
#include "campaign/CardPackageCtrl.h"

#include "campaign/CardPackMenu.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "platform/ui/Selectable.h"
#include "profile/Inventory.h"
#include "profile/PlayerProfile.h"
#include "widgets/MenuNavigation.h"
#include "widgets/PopupMng.h"

namespace {

constexpr const char* SHORT_OF_CURRENCY = "Not enough resource. Go to shop?";
constexpr const char* CONFIRM_PURCHASE = "Do you confirm purchasing?";

}  // namespace

void CardPackageCtrl::Describe(platform::FieldSet<CardPackageCtrl>& f) {
    f.Field("curencyType", &CardPackageCtrl::curencyType)
        .Field("cardType", &CardPackageCtrl::cardType)
        .Field("cost", &CardPackageCtrl::cost)
        .Field("CardPackMenu_", &CardPackageCtrl::CardPackMenu_);
}

// A button on this object wins; the child named by BUY_BUTTON is searched only when there is none.
// With neither, no listener is added and the offer cannot be tapped.
void CardPackageCtrl::Start() {
    platform::ui::Button* button = GetGameObject().GetComponent<platform::ui::Button>();
    if (!button) {
        platform::Transform* child = GetTransform().Find(BUY_BUTTON);
        button = child ? child->GetGameObject().GetComponent<platform::ui::Button>() : nullptr;
    }
    if (button) button->AddListener([this] { Buy(); });
}

int CardPackageCtrl::OwnedCurrency() const {
    const playerProfile::Inventory& inventory =
        playerProfile::PlayerProfile::Instance().GetInventoryProfile();
    // Only these two item ids are looked up. With another currency the player counts as holding 0,
    // so an offer with a positive cost leads to the shop popup.
    if (curencyType == playerProfile::ITEM_COIND || curencyType == playerProfile::ITEM_CASH) {
        return inventory.GetQuantityById(curencyType);
    }
    return 0;
}

// Takes no payment itself: it picks one of two popups, and the purchase or the move to the shop
// happens later in that popup's callback.
void CardPackageCtrl::Buy() {
    PopupMng* popups = PopupMng::Instance();
    if (!popups) {
        platform::log::Warn("card pack: no message popup to confirm the purchase");
        return;
    }
    // The popup outlives scene loads; the offer may not.
    const platform::Ref<CardPackageCtrl> self(this);
    // Holding exactly the price is enough: with a cost of 100, 100 goes on to the confirmation and
    // 99 to the shop question. A cost of 0 always passes.
    if (OwnedCurrency() < cost) {
        popups->ShowPopup(
            SHORT_OF_CURRENCY, MessagePopup::POPUP_OPTION,
            [self] {
                if (self) self->GoToShop();
            },
            nullptr);
    } else {
        popups->ShowPopup(
            CONFIRM_PURCHASE, MessagePopup::POPUP_OPTION,
            [self] {
                if (self) self->OnBuy();
            },
            nullptr);
    }
}

// The two steps do not depend on each other: without a navigator the card screen still closes.
void CardPackageCtrl::GoToShop() {
    if (MenuNavigator* menus = MenuNavigator::Instance()) menus->OpenMenu(MENU_TROOP_SHOP);
    if (CardPackMenu* menu = CardPackMenu_.Get()) menu->CloseMenu();
}

// Leaves the inventory alone; paying belongs to BuyPackage. If the menu is gone, the confirmed
// purchase is dropped with nothing paid here.
void CardPackageCtrl::OnBuy() {
    if (CardPackMenu* menu = CardPackMenu_.Get()) menu->BuyPackage(cardType, curencyType, cost);
}
