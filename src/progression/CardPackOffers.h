// The card packs the card pack screen offers, read from its layout, and a purchase by its rules without the
// screen: the price taken, the cards drawn from the screen's pool and added to the army.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "campaign/TroopCardRateConfig.h"
#include "profile/PlayerProfile.h"

namespace platform {
class Random;
}

namespace progression {

/// One offer of the card pack screen.
struct CardPackOffer {
    int mCurrency = 0;  ///< item id paid with: 0 coins, 1 cash
    int mCardType = 0;  ///< a CardPackType value
    int mCost = 0;      ///< price in that currency

    bool operator==(const CardPackOffer&) const = default;
};

/// What the card pack screen sells and the pool its random packs draw from.
struct CardPackShop {
    std::vector<CardPackOffer> mOffers;      ///< in layout order
    std::vector<TroopCardRateConfig> mPool;  ///< the screen's weighted pool
};

/// Resource path of the card pack screen's layout.
inline constexpr const char* CARD_PACK_LAYOUT = "UI/Menus/CardPackMenu";

/// The offers and pool of the layout's text; none when the text is not a layout holding both.
std::optional<CardPackShop> ReadCardPackShop(std::string_view layoutText);
/// The offers and pool of the game's card pack screen; none (logged) when its layout cannot be read.
std::optional<CardPackShop> LoadCardPackShop();

/// Random cards per unit of currency: the offer's value for money.
double CardsPerCost(const CardPackOffer& offer);

/// Buys the offer as the card pack screen does: the cards drawn while the campaign's next battle is the
/// profile's, the price taken, the cards added to the army. Nothing happens (empty result) when the
/// currency does not cover the price. Does not save.
std::map<int, int> BuyCardPack(playerProfile::PlayerProfile& profile, const CardPackOffer& offer,
                               const std::vector<TroopCardRateConfig>& pool, platform::Random& random);

}  // namespace progression
