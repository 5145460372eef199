// One offer of the cash shop: a button that exchanges cash for a pack of the shop catalogue.
#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Selectable.h"

/// Sits on the offer's button. When it starts it writes the price, the pack's text and its quantities
/// into its children "PriceTxt", "NameTxt" and "AmountTxt" (when present), so the card always shows
/// what the data says.
class ShopItemCtrl : public platform::Component {
  public:
    static constexpr const char* NOT_ENOUGH_CASH = "You don't have enough cash.";
    static constexpr const char* CONFIRM_PURCHASE = "Do you confirm purchasing?";
    static constexpr const char* EVENT_PREFIX = "Buy_Gold_";  ///< analytics event name, then the pack id

    std::string StorePackId;  ///< the pack of the shop catalogue this offer sells
    int OfflinePrice = 0;     ///< cash

    static void Describe(platform::FieldSet<ShopItemCtrl>& f) {
        f.Field("StorePackId", &ShopItemCtrl::StorePackId).Field("OfflinePrice", &ShopItemCtrl::OfflinePrice);
    }

    /// Asks for a confirmation when the player has the cash, else says they have not.
    void OnBuy();
    /// The confirmation: checks the cash again (it may have been spent meanwhile), pays, and has the
    /// pack granted.
    void OnBuyOffline();

    /// Writes the price and the pack's text and quantities into the card.
    void ShowLabels();

    void Start() override;
    void OnDestroy() override;

  private:
    bool HasEnoughCash() const;

    platform::Ref<platform::ui::Button> mButton;  ///< the button on this object, when there is one
    platform::Event<>::Id mClickId = 0;
};
