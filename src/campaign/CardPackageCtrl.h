// One pack offered on the card pack screen: its price, the purchase popups and the hand-over to the screen.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

class CardPackMenu;

/// On each offer of the card pack screen; its own button (or a child "Button_Buy") buys.
class CardPackageCtrl : public platform::Component {
  public:
    static constexpr const char* BUY_BUTTON = "Button_Buy";

    int curencyType = 0;  ///< 0 coins (ITEM_COIND), 1 cash (ITEM_CASH)
    int cardType = 5;     ///< a CardPackType value
    int cost = 0;         ///< in the currency above
    platform::Ref<CardPackMenu> CardPackMenu_;

    static void Describe(platform::FieldSet<CardPackageCtrl>& f);

    /// Asks to confirm, or offers the shop when the player cannot pay.
    void Buy();
    void GoToShop();
    void OnBuy();
    /// What the player holds of the offer's currency (0 for an unknown currency).
    int OwnedCurrency() const;

    void Start() override;
};
