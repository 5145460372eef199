// Reading the card pack screen's offers from its layout and buying one without the screen.
#include "progression/CardPackOffers.h"

#include <nlohmann/json.hpp>

#include "platform/io/Log.h"
#include "platform/io/Random.h"
#include "platform/io/Resources.h"

namespace progression {
namespace {

using Json = nlohmann::json;

// Builds the shop by walking the layout's object tree and then sells from it using only a profile,
// a pool and a random source. ReadCardPackShop parses the text and starts ReadObject, which hands
// each component to ReadComponent; offers and pool entries gather in one CardPackShop passed down
// by reference. A field that is missing or not an integer takes its fallback. BuyCardPack needs no
// layout itself: it checks the balance through Held, draws, charges and then hands over the cards.
int IntOr(const Json& object, const char* key, int fallback) {
    const auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<int>() : fallback;
}

void ReadComponent(const Json& component, CardPackShop& shop, bool& poolFound) {
    const auto type = component.find("type");
    if (type == component.end() || !type->is_string()) return;
    if (*type == "CardPackageCtrl") {
        // A missing currency becomes -1, for which Held returns 0, so such an offer cannot be
        // bought at a positive price.
        shop.mOffers.push_back({IntOr(component, "curencyType", -1), IntOr(component, "cardType", 0),
                                IntOr(component, "cost", 0)});
        return;
    }
    const auto pool = component.find("listCardConfig");
    if (*type != "CardPackMenu" || pool == component.end() || !pool->is_array()) return;
    // The flag is separate from the pool's size, so a list that is present but empty still counts
    // as found.
    poolFound = true;
    for (const Json& entry : *pool) {
        if (entry.is_object()) shop.mPool.push_back({IntOr(entry, "troopId", 0), IntOr(entry, "rate", 0)});
    }
}

/// Walks an object and its children, in document order.
void ReadObject(const Json& object, CardPackShop& shop, bool& poolFound) {
    // An object's own components are read before its children, so a parent's offers precede those
    // nested below it.
    if (!object.is_object()) return;
    if (const auto components = object.find("components");
        components != object.end() && components->is_array()) {
        for (const Json& component : *components) {
            if (component.is_object()) ReadComponent(component, shop, poolFound);
        }
    }
    if (const auto children = object.find("children"); children != object.end() && children->is_array()) {
        for (const Json& child : *children) ReadObject(child, shop, poolFound);
    }
}

int Held(const playerProfile::PlayerProfile& profile, int currency) {
    if (currency != playerProfile::ITEM_COIND && currency != playerProfile::ITEM_CASH) return 0;
    return profile.GetInventoryProfile().GetQuantityById(currency);
}

}  // namespace

std::optional<CardPackShop> ReadCardPackShop(std::string_view layoutText) {
    // With exceptions turned off, malformed text yields a discarded value instead of a throw.
    const Json layout = Json::parse(layoutText, nullptr, false);
    if (layout.is_discarded()) return std::nullopt;
    CardPackShop shop;
    bool poolFound = false;
    ReadObject(layout, shop, poolFound);
    if (!poolFound || shop.mOffers.empty()) return std::nullopt;
    return shop;
}

std::optional<CardPackShop> LoadCardPackShop() {
    const std::optional<std::string> text = platform::Resources::LoadText(CARD_PACK_LAYOUT);
    std::optional<CardPackShop> shop = text ? ReadCardPackShop(*text) : std::nullopt;
    if (!shop) {
        platform::log::Warn(std::string("card packs: the layout ") + CARD_PACK_LAYOUT +
                            " holds no offers and pool");
    }
    return shop;
}

// For the three named pack types the type value is itself the card count; others count as
// SPECIAL_PACK_CARDS. The cast keeps the fraction: 15 cards at a cost of 30 give 0.5. A cost of 0
// or less gives 0.0, which avoids dividing by zero.
double CardsPerCost(const CardPackOffer& offer) {
    const int cards = offer.mCardType == CardPackage_5 || offer.mCardType == CardPackage_15 ||
                              offer.mCardType == CardPackage_50
                          ? offer.mCardType
                          : cardDraw::SPECIAL_PACK_CARDS;
    return offer.mCost > 0 ? static_cast<double>(cards) / offer.mCost : 0.0;
}

std::map<int, int> BuyCardPack(playerProfile::PlayerProfile& profile, const CardPackOffer& offer,
                               const std::vector<TroopCardRateConfig>& pool, platform::Random& random) {
    // A negative cost is refused because charging it would add currency. The return comes before
    // the draw, so a refused purchase does not advance the random source.
    if (offer.mCost < 0 || Held(profile, offer.mCurrency) < offer.mCost) return {};
    std::map<int, int> cards =
        cardDraw::CountCards(cardDraw::PackCards(offer.mCardType, profile.mCurrentBattleID, pool, random));
    // AddItem takes a signed amount; the check above ensures that the balance covers it.
    profile.GetInventoryProfile().AddItem(offer.mCurrency, -offer.mCost);
    for (const auto& [troopId, count] : cards) profile.GetArmyProfile().AddCard(troopId, count);
    return cards;
}

}  // namespace progression
