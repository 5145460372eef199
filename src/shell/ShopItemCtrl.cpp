// Buying an offer of the cash shop: the two cash checks, the payment and the analytics event.
#include "shell/ShopItemCtrl.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "profile/PlayerProfile.h"
#include "services/AnalyticsMng.h"
#include "shell/ShopMng.h"
#include "widgets/PopupMng.h"

namespace {

/// 12500 → "12,500".
std::string WithThousands(int value) {
    // Widened before the sign is dropped, because negating the lowest int would overflow. The
    // digits are thus never signed, and the minus is put in front separately.
    const std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    std::string out = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the number of digits left is a multiple of three: in "12500" at i =
        // 2, with 5 - 2 = 3 left. The i > 0 test keeps "500" from becoming ",500".
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// With several children of the same name, the first one listed is used.
platform::ui::Text* ChildText(platform::GameObject& object, std::string_view name) {
    for (platform::ui::Text* text : object.GetComponentsInChildren<platform::ui::Text>(true)) {
        if (text->GetGameObject().Name() == name) return text;
    }
    return nullptr;
}

// Without a popup manager nothing is shown and the callback is dropped, so OnBuy then ends without
// a payment.
void ShowMessage(const std::string& text, ePopupType type, PopupMng::ButtonClickCallback ok) {
    if (PopupMng* popup = PopupMng::Instance()) popup->ShowPopup(text, type, std::move(ok), nullptr);
}

}  // namespace

void ShopItemCtrl::Start() {
    ShowLabels();
    mButton.Reset(GetGameObject().GetComponent<platform::ui::Button>());
    if (platform::ui::Button* button = mButton.Get()) mClickId = button->AddListener([this] { OnBuy(); });
}

void ShopItemCtrl::OnDestroy() {
    if (platform::ui::Button* button = mButton.Get()) button->RemoveListener(mClickId);
}

void ShopItemCtrl::ShowLabels() {
    platform::GameObject& card = GetGameObject();
    // The price comes from the card itself, so it is written even when the pack is not in the
    // catalogue.
    if (platform::ui::Text* price = ChildText(card, "PriceTxt")) price->mText = WithThousands(OfflinePrice);
    const ShopPackDefine* pack = ShopMng::Instance().GetPackById(StorePackId);
    if (!pack) return;
    if (platform::ui::Text* name = ChildText(card, "NameTxt")) name->mText = pack->mDescription;
    if (platform::ui::Text* amount = ChildText(card, "AmountTxt")) {
        std::string quantities;
        // Joins the quantities in pack order: 500 and 12000 give "500 + 12,000".
        for (const ShopPackDefine::ShopItem& item : pack->mListItem) {
            if (!quantities.empty()) quantities += " + ";
            quantities += WithThousands(item.mValue);
        }
        amount->mText = quantities;
    }
}

// Cash equal to the price is enough: 100 buys an offer of 100.
bool ShopItemCtrl::HasEnoughCash() const {
    const int cash = playerProfile::PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(
        playerProfile::ITEM_CASH);
    return cash >= OfflinePrice;
}

void ShopItemCtrl::OnBuy() {
    if (!HasEnoughCash()) {
        ShowMessage(NOT_ENOUGH_CASH, MessagePopup::POPUP_CONFIRM, nullptr);
        return;
    }
    // The popup may be answered after this card is destroyed; the Ref then gives null and nothing
    // is bought.
    platform::Ref<ShopItemCtrl> self(this);
    ShowMessage(CONFIRM_PURCHASE, MessagePopup::POPUP_OPTION, [self] {
        if (ShopItemCtrl* offer = self.Get()) offer->OnBuyOffline();
    });
}

void ShopItemCtrl::OnBuyOffline() {
    if (!HasEnoughCash()) {
        ShowMessage(NOT_ENOUGH_CASH, MessagePopup::POPUP_CONFIRM, nullptr);
        return;
    }
    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    // Paying is adding a negative amount: with 250 cash and a price of 100, -100 is added and 150
    // remain.
    profile.GetInventoryProfile().AddItem(playerProfile::ITEM_CASH, -OfflinePrice);
    // Saves the payment on its own; the grant saves the profile again once the items are added.
    profile.SaveProfile();
    ShopMng::Instance().OnPackPurchased(StorePackId, this);
    // For a pack "p1" the event is "Buy_Gold_p1". It is logged on payment, without waiting for the
    // items.
    GameFeatures::AnalyticsMng::Instance().LogEvent(EVENT_PREFIX + StorePackId, "none", 1);
}
