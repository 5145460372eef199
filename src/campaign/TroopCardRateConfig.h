// The troop-card draw of chests and card packs: the weighted pool, the battle chest table, the pack kinds,
// the troops held back until the campaign reaches them, the counting of cards and their rarity frames.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace platform {
class Random;
}

/// One entry of a weighted card pool, set in the scene.
struct TroopCardRateConfig {
    int troopId = 0;  ///< the troop whose card this entry gives
    int rate = 0;     ///< weight: how many tickets the troop gets in the pool; 0 or less adds nothing
};

namespace platform {
/// Written as {"troopId": 3, "rate": 10}.
template <>
struct FieldCodec<TroopCardRateConfig> {
    static bool Read(const nlohmann::json& j, TroopCardRateConfig& out, ApplyContext& ctx);
    static void Write(const TroopCardRateConfig& v, nlohmann::json& out, const WriteContext& ctx);
};
}  // namespace platform

/// The packs on sale; the value is also the number of cards of a random pack.
enum CardPackType : int {
    CardPackage_5 = 5,
    CardPackage_15 = 15,
    CardPackage_50 = 50,
    CardPackage_Golum = 300,
    CardPackage_WarMachine = 400,
    CardPackage_Dragon = 500,
};

/// The frame a card entry wears.
enum class CardRarity { None, Common, Rare, Epic, Legend };

namespace cardDraw {

constexpr int FALLBACK_TROOP = 0;      ///< what a held-back troop (or a broken pool) gives instead
constexpr int SMALL_CHEST_CARDS = 3;   ///< random cards of an ordinary chest
constexpr int BIG_CHEST_CARDS = 9;     ///< random cards of the big chest of every fifth battle
constexpr int SPECIAL_PACK_CARDS = 5;  ///< cards of a golem, war machine or dragon pack

/// Each entry's troop id `rate` times, in list order.
std::vector<int> BuildPool(const std::vector<TroopCardRateConfig>& listCardConfig);

/// `count` independent draws from the pool. A pool without tickets is a scene error: it is logged once
/// for the whole batch and every draw gives the fallback troop.
std::vector<int> DrawCards(const std::vector<int>& pool, int count, platform::Random& random);

/// The cards of a battle chest of type `chestType` (−1 none, 0 ordinary, 1 big) opened while the
/// campaign's next battle is `battle`, in the order they are dealt.
std::vector<int> BattleChestCards(int chestType, int battle, const std::vector<TroopCardRateConfig>& pool,
                                  platform::Random& random);

/// The cards of a pack (a CardPackType value) bought while the campaign's next battle is `battle`.
std::vector<int> PackCards(int cardType, int battle, const std::vector<TroopCardRateConfig>& pool,
                           platform::Random& random);

/// Drawn troop ids counted into troop id → cards, in troop id order.
std::map<int, int> CountCards(const std::vector<int>& cards);

CardRarity RarityOf(int troopId);

/// The one of the four frame sprites that the troop's rarity wears; null for a troop of no rarity, whose
/// entry keeps its template's frame.
const std::string* FrameOf(int troopId, const std::string& common, const std::string& rare,
                           const std::string& epic, const std::string& legend);

/// The pack's enumerator name ("CardPackage_15"); the number itself for a value that is no pack.
std::string CardPackTypeName(int cardType);

}  // namespace cardDraw
