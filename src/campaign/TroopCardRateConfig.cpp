// The troop-card draw: pool, chest table, packs, hold-back rules, counting and rarity.
#include "campaign/TroopCardRateConfig.h"

#include <algorithm>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "platform/io/Log.h"
#include "platform/io/Random.h"

namespace platform {

// Turns a weighted list of troop ids into the cards of a chest or pack. BuildPool expands the
// weights, DrawCards picks from the result, and a hold-back pass then swaps troops that come too
// early for the fallback. BattleChestCards and PackCards run these steps in that order, except for
// fixed hands and special packs, which skip the draw. CountCards, RarityOf and FrameOf serve to
// present the cards. No state is kept between calls, apart from what the caller's random source
// holds.
bool FieldCodec<TroopCardRateConfig>::Read(const nlohmann::json& j, TroopCardRateConfig& out, ApplyContext&) {
    if (!j.is_object()) return false;
    const auto troop = j.find("troopId");
    const auto rate = j.find("rate");
    // Both fields must be integers; otherwise out is left untouched.
    if (troop == j.end() || rate == j.end() || !troop->is_number_integer() || !rate->is_number_integer()) {
        return false;
    }
    out.troopId = troop->get<int>();
    out.rate = rate->get<int>();
    return true;
}

void FieldCodec<TroopCardRateConfig>::Write(const TroopCardRateConfig& v, nlohmann::json& out,
                                            const WriteContext&) {
    out = {{"troopId", v.troopId}, {"rate", v.rate}};
}

}  // namespace platform

namespace cardDraw {
namespace {

/// Replaces every id of the list that the campaign has not reached yet by the fallback troop.
void HoldBack(std::vector<int>& cards, std::initializer_list<int> heldBack) {
    for (int& id : cards) {
        // Cards are replaced in place, so the hand keeps its size.
        if (std::find(heldBack.begin(), heldBack.end(), id) != heldBack.end()) id = FALLBACK_TROOP;
    }
}

/// The troops a chest of the later battles may not give yet.
void HoldBackForChest(std::vector<int>& cards, int battle) {
    // Lower battles need no rule here, as FixedChest deals every hand up to battle 11. A drawn 6
    // is swapped in battle 17 but stays in battle 18.
    if (battle >= 12 && battle <= 17) {
        HoldBack(cards, {6, 7, 50, 51});
    } else if (battle >= 18 && battle <= 25) {
        HoldBack(cards, {7, 50, 51});
    } else if (battle >= 26) {
        HoldBack(cards, {50, 51});
    }
}

/// The troops a random pack may not give yet.
void HoldBackForPack(std::vector<int>& cards, int battle) {
    // The limits are tested in rising order, so each branch begins where the one before ends:
    // battle 16 falls under the limit of 19. From battle 45 on nothing is held back.
    if (battle <= 10) {
        HoldBack(cards, {3, 4, 5, 6, 7, 50, 51});
    } else if (battle <= 15) {
        HoldBack(cards, {4, 5, 6, 7, 50, 51});
    } else if (battle <= 19) {
        HoldBack(cards, {5, 6, 7, 50, 51});
    } else if (battle <= 34) {
        HoldBack(cards, {7, 50, 51});
    } else if (battle <= 44) {
        HoldBack(cards, {50, 51});
    }
}

void Deal(std::vector<int>& cards, int troopId, int count) {
    cards.insert(cards.end(), count, troopId);
}

/// The early battles give a fixed hand, whatever the chest's size; none for the later ones.
bool FixedChest(int battle, std::vector<int>& cards) {
    // Zero and negative battle numbers also get this hand.
    if (battle <= 1 || (battle >= 7 && battle <= 10)) {
        cards = {0, 1, 2};
    } else if (battle == 2) {
        cards = {1};
    } else if (battle == 3) {
        cards = {0, 0, 1};
    } else if (battle == 4 || battle == 5) {
        cards = {0, 1, 1};
    } else if (battle == 6) {
        Deal(cards, 0, 3);
        Deal(cards, 1, 3);
        Deal(cards, 2, 3);
    } else if (battle == 11) {
        Deal(cards, 0, 2);
        Deal(cards, 1, 2);
        Deal(cards, 2, 2);
        Deal(cards, 3, 3);
    } else {
        return false;
    }
    return true;
}

}  // namespace

// Each troop appears as often as its rate: rates 3 and 1 make a pool of four, so the first troop
// has a 3 in 4 chance per draw. Zero and negative rates add nothing.
std::vector<int> BuildPool(const std::vector<TroopCardRateConfig>& listCardConfig) {
    std::vector<int> pool;
    for (const TroopCardRateConfig& entry : listCardConfig) {
        if (entry.rate > 0) Deal(pool, entry.troopId, entry.rate);
    }
    return pool;
}

std::vector<int> DrawCards(const std::vector<int>& pool, int count, platform::Random& random) {
    std::vector<int> cards;
    if (count <= 0) return cards;
    // Without this branch an empty pool would leave no valid index to draw; the caller still gets
    // the full count.
    if (pool.empty()) {
        platform::log::Error("card draw: the card pool has no entry with a positive rate; troop " +
                             std::to_string(FALLBACK_TROOP) + " is given instead");
        Deal(cards, FALLBACK_TROOP, count);
        return cards;
    }
    cards.reserve(static_cast<std::size_t>(count));
    const int size = static_cast<int>(pool.size());
    // Draws with replacement, so the same troop can come up repeatedly. The index relies on Range
    // excluding its upper bound.
    for (int i = 0; i < count; ++i) cards.push_back(pool[static_cast<std::size_t>(random.Range(0, size))]);
    return cards;
}

std::vector<int> BattleChestCards(int chestType, int battle, const std::vector<TroopCardRateConfig>& pool,
                                  platform::Random& random) {
    std::vector<int> cards;
    // Checked before the fixed hands, so type -1 gives no cards even in the early battles.
    if (chestType == -1) return cards;
    if (FixedChest(battle, cards)) return cards;
    const int size = chestType == 0 ? SMALL_CHEST_CARDS : BIG_CHEST_CARDS;
    int draws = size;
    if (battle == 15 || battle == 20) {
        // Battle 15 guarantees troop 5 and battle 20 troop 6. One draw fewer keeps the chest at
        // its normal size.
        cards.push_back(battle == 15 ? 5 : 6);
        draws = size - 1;
    }
    const std::vector<int> drawn = DrawCards(BuildPool(pool), draws, random);
    cards.insert(cards.end(), drawn.begin(), drawn.end());
    // Also passes over the guaranteed card, which survives because 5 is not held back in battle
    // 15, nor 6 in battle 20.
    HoldBackForChest(cards, battle);
    return cards;
}

std::vector<int> PackCards(int cardType, int battle, const std::vector<TroopCardRateConfig>& pool,
                           platform::Random& random) {
    std::vector<int> cards;
    switch (cardType) {
        case CardPackage_5:
        case CardPackage_15:
        case CardPackage_50:
            // The value of these three pack types doubles as the number of cards to draw.
            cards = DrawCards(BuildPool(pool), cardType, random);
            HoldBackForPack(cards, battle);
            break;
        case CardPackage_Golum:
            Deal(cards, 7, SPECIAL_PACK_CARDS);
            break;
        case CardPackage_WarMachine:
            Deal(cards, 50, SPECIAL_PACK_CARDS);
            break;
        case CardPackage_Dragon:
            Deal(cards, 51, SPECIAL_PACK_CARDS);
            break;
        // An unknown type yields an empty hand.
        default:
            break;
    }
    return cards;
}

// Gives the number of copies per troop id, in ascending id order; ids that were not drawn have no
// entry.
std::map<int, int> CountCards(const std::vector<int>& cards) {
    std::map<int, int> counted;
    for (int id : cards) ++counted[id];
    return counted;
}

CardRarity RarityOf(int troopId) {
    if (troopId >= 0 && troopId <= 3) return CardRarity::Common;
    if (troopId >= 4 && troopId <= 6) return CardRarity::Rare;
    if (troopId == 7 || troopId == 50) return CardRarity::Epic;
    if (troopId == 51) return CardRarity::Legend;
    return CardRarity::None;
}

// The result points at one of the caller's own strings, so these must outlive its use; a temporary
// argument would leave it dangling. Ids without a rarity give null.
const std::string* FrameOf(int troopId, const std::string& common, const std::string& rare,
                           const std::string& epic, const std::string& legend) {
    switch (RarityOf(troopId)) {
        case CardRarity::Common:
            return &common;
        case CardRarity::Rare:
            return &rare;
        case CardRarity::Epic:
            return &epic;
        case CardRarity::Legend:
            return &legend;
        case CardRarity::None:
            break;
    }
    return nullptr;
}

std::string CardPackTypeName(int cardType) {
    switch (cardType) {
        case CardPackage_5:
            return "CardPackage_5";
        case CardPackage_15:
            return "CardPackage_15";
        case CardPackage_50:
            return "CardPackage_50";
        case CardPackage_Golum:
            return "CardPackage_Golum";
        case CardPackage_WarMachine:
            return "CardPackage_WarMachine";
        case CardPackage_Dragon:
            return "CardPackage_Dragon";
        default:
            return std::to_string(cardType);
    }
}

}  // namespace cardDraw
