// The steady player's spending between campaign battles.
#include "progression/SpendingPolicy.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "battle/CharSpawner.h"
#include "catalogue/ArmyConfig.h"
#include "catalogue/TroopRange.h"
#include "platform/io/Preferences.h"
#include "platform/io/Random.h"
#include "profile/ArmyRules.h"
#include "progression/CardPackOffers.h"
#include "progression/ProgressionRules.h"

namespace progression {
namespace {

using playerProfile::PlayerProfile;

void UnlockTroopsWithCards(PlayerProfile& profile, std::vector<std::string>& steps) {
    for (int id : TROOP_SCREEN_ORDER) {
        const playerProfile::ArmyDefine* troop = profile.GetArmyProfile().GetArmyDefineById(id);
        if (troop && troop->_card > 0 && UnlockTroop(profile, id))
            steps.push_back("unlock troop " + std::to_string(id));
    }
}

/// Troop ids a player portal can field: the portal's troop menu lists troops 0 to 7.
constexpr int LAST_PORTAL_TROOP = 7;
/// Ranged troops strike from behind the line while the melee holds it: their worth counts twice.
constexpr double RANGED_WORTH = 2.0;

int LevelOf(const PlayerProfile& profile, int troopId) {
    const playerProfile::ArmyDefine* troop = profile.GetArmyProfile().GetArmyDefineById(troopId);
    return troop ? troop->ArmyLevel : 0;
}

/// The troop the portals field, then the initial troop: the troops the player's battles are fought with.
std::vector<int> FieldedTroops(const PlayerProfile& profile) {
    std::vector<int> fielded;
    for (const playerProfile::PortalDef& portal : profile.GetArmyProfile().GetListPortal()) {
        const int id = platform::Preferences::GetInt(PortalSaveKey(portal.mID), 0);
        if (std::find(fielded.begin(), fielded.end(), id) == fielded.end()) fielded.push_back(id);
    }
    if (std::find(fielded.begin(), fielded.end(), profile.mCurrentInitiTroopId) == fielded.end())
        fielded.push_back(profile.mCurrentInitiTroopId);
    return fielded;
}

/// Of the troops given, the unlocked one of the lowest level that can be levelled now; none when none can.
std::optional<int> LowestToLevel(const PlayerProfile& profile, const std::vector<int>& ids) {
    std::optional<int> best;
    int bestLevel = 0;
    for (int id : ids) {
        if (!playerProfile::CanLevelUpTroop(profile.GetArmyProfile(), profile.GetInventoryProfile(), id))
            continue;
        const int level = LevelOf(profile, id);
        if (!best || level < bestLevel) {
            best = id;
            bestLevel = level;
        }
    }
    return best;
}

/// A fielded troop that holds the cards of its next level and only lacks the coins: the coins wait for it.
bool FieldedTroopSavesCoins(const PlayerProfile& profile) {
    for (int id : FieldedTroops(profile)) {
        const playerProfile::ArmyDefine* troop = profile.GetArmyProfile().GetArmyDefineById(id);
        if (!troop || troop->ArmyLevel < 1) continue;
        const std::optional<int> coins = playerProfile::TroopLevelUpCoins(id, troop->ArmyLevel);
        if (coins && troop->_card >= playerProfile::TroopLevelUpCards(troop->ArmyLevel) &&
            profile.GetInventoryProfile().GetQuantityById(playerProfile::ITEM_COIND) < *coins)
            return true;
    }
    return false;
}

/// The fielded troops first, lowest first; the others with the coins the fielded ones do not wait for.
std::optional<int> NextTroopToLevel(const PlayerProfile& profile) {
    if (std::optional<int> fielded = LowestToLevel(profile, FieldedTroops(profile))) return fielded;
    if (FieldedTroopSavesCoins(profile)) return std::nullopt;
    return LowestToLevel(profile, std::vector<int>(TROOP_SCREEN_ORDER.begin(), TROOP_SCREEN_ORDER.end()));
}

void LevelTroops(PlayerProfile& profile, std::vector<std::string>& steps) {
    while (const std::optional<int> id = NextTroopToLevel(profile)) {
        if (!LevelUpTroop(profile, *id)) return;
        steps.push_back("level troop " + std::to_string(*id) + " to " +
                        std::to_string(LevelOf(profile, *id)));
    }
}

/// What one unit of the troop is worth at its level: the hits it takes times the damage it deals a second.
double UnitWorth(int troopId, int level) {
    const armyConfig::TroopConfig* troop = armyConfig::ArmyConfig::Instance().GetTroopConfigById(troopId);
    const armyConfig::TroopAttribute* stats = troop ? troop->GetConfigBylevel(level) : nullptr;
    if (!stats) return 0.0;
    const double worth = static_cast<double>(stats->mHp) * std::max(1, stats->mAtk) * stats->mAtkSpd;
    return armyConfig::IsRangedAttacker(stats->mAtkRange) ? worth * RANGED_WORTH : worth;
}

/// The unlocked troop of the list worth most at its level; none when none is unlocked.
template <class Ids>
std::optional<int> StrongestUnlocked(const PlayerProfile& profile, const Ids& ids, int lastId) {
    std::optional<int> best;
    double bestWorth = 0.0;
    for (int id : ids) {
        if (id > lastId) continue;
        const int level = LevelOf(profile, id);
        if (level < 1) continue;
        const double worth = UnitWorth(id, level);
        if (!best || worth > bestWorth) {
            best = id;
            bestWorth = worth;
        }
    }
    return best;
}

/// Every portal fields the strongest troop it can, and the strongest troop the chooser offers starts
/// the battle, as a player picks them on the portal menu and the troops screen.
void FieldStrongestTroops(PlayerProfile& profile, std::vector<std::string>& steps) {
    if (const std::optional<int> portalTroop =
            StrongestUnlocked(profile, TROOP_SCREEN_ORDER, LAST_PORTAL_TROOP)) {
        bool changed = false;
        for (const playerProfile::PortalDef& portal : profile.GetArmyProfile().GetListPortal()) {
            const std::string key = PortalSaveKey(portal.mID);
            if (platform::Preferences::GetInt(key, 0) == *portalTroop) continue;
            platform::Preferences::SetInt(key, *portalTroop);
            changed = true;
        }
        if (changed) steps.push_back("portals field troop " + std::to_string(*portalTroop));
    }
    const std::optional<int> initial = StrongestUnlocked(profile, INITIAL_TROOP_IDS, INT_MAX);
    if (initial && *initial != profile.mCurrentInitiTroopId) {
        profile.mCurrentInitiTroopId = *initial;
        steps.push_back("initial troop " + std::to_string(*initial));
    }
}

/// Of the offers in the currency, the one with the most random cards for the price; none without one.
std::optional<CardPackOffer> BestRandomPack(const CardPackShop& shop, int currency) {
    std::optional<CardPackOffer> best;
    for (const CardPackOffer& offer : shop.mOffers) {
        const bool random = offer.mCardType == CardPackage_5 || offer.mCardType == CardPackage_15 ||
                            offer.mCardType == CardPackage_50;
        if (!random || offer.mCurrency != currency || offer.mCost <= 0) continue;
        if (!best || CardsPerCost(offer) > CardsPerCost(*best)) best = offer;
    }
    return best;
}

/// Coins the fielded troops' next levels ask for: kept back from the card packs.
int CoinsForFieldedLevels(const PlayerProfile& profile) {
    int coins = 0;
    for (int id : FieldedTroops(profile)) {
        const int level = LevelOf(profile, id);
        if (level < 1) continue;
        coins = std::max(coins, playerProfile::TroopLevelUpCoins(id, level).value_or(0));
    }
    return coins;
}

/// Spare coins buy the random pack with the most cards for the price, keeping what the fielded troops'
/// next levels cost.
void BuyCoinPacks(PlayerProfile& profile, std::vector<std::string>& steps) {
    const std::optional<CardPackShop> shop = LoadCardPackShop();
    if (!shop) return;
    const std::optional<CardPackOffer> pack = BestRandomPack(*shop, playerProfile::ITEM_COIND);
    if (!pack) return;
    const int reserve = CoinsForFieldedLevels(profile);
    while (profile.GetInventoryProfile().GetQuantityById(playerProfile::ITEM_COIND) >=
           pack->mCost + reserve) {
        if (BuyCardPack(profile, *pack, shop->mPool, platform::Random::Shared()).empty()) return;
        steps.push_back("card pack of " + std::to_string(pack->mCardType) + " for coins");
    }
}

void RaiseInitialTroopsWhileAffordable(PlayerProfile& profile, std::vector<std::string>& steps) {
    while (RaiseInitialTroops(profile)) {
        steps.push_back("initial troops to " + std::to_string(profile.mNumOfInitialTroop));
    }
}

/// The portal whose next step is cheapest among those the cash covers; none when no step is affordable.
std::optional<int> CheapestPortalStep(const PlayerProfile& profile) {
    std::optional<int> best;
    int bestPrice = 0;
    for (const playerProfile::PortalDef& portal : profile.GetArmyProfile().GetListPortal()) {
        if (!playerProfile::CanBuyPortalStep(portal, profile.GetInventoryProfile())) continue;
        if (!best || portal.unlockCost < bestPrice) {
            best = portal.mID;
            bestPrice = portal.unlockCost;
        }
    }
    return best;
}

int PortalStepPrice(const PlayerProfile& profile, int portalId) {
    for (const playerProfile::PortalDef& portal : profile.GetArmyProfile().GetListPortal()) {
        if (portal.mID == portalId) return portal.unlockCost;
    }
    return 0;
}

/// The battle formation's next step, when the cash covers it.
std::optional<int> AffordableFormStep(const PlayerProfile& profile) {
    const int form = profile.GetArmyProfile().GetSelectedFormId();
    if (!playerProfile::CanBuyFormStep(profile.GetArmyProfile(), profile.GetInventoryProfile(), form))
        return std::nullopt;
    return playerProfile::FormStepCash(profile.GetArmyProfile(), form);
}

void BuyFormStepNoted(PlayerProfile& profile, std::vector<std::string>& steps) {
    const int form = profile.GetArmyProfile().GetSelectedFormId();
    if (!BuyFormStep(profile, form)) return;
    steps.push_back("formation " + std::to_string(form) + " to level " +
                    std::to_string(FormLevel(profile.GetArmyProfile(), form).value_or(0)));
}

/// Portal steps and the battle formation's levels, the cheapest first, while the cash covers one: the
/// portals speed the campaign, and the formation is what a held line (and the endless mode) stands on.
void BuyPortalAndFormationSteps(PlayerProfile& profile, std::vector<std::string>& steps) {
    for (;;) {
        const std::optional<int> portal = CheapestPortalStep(profile);
        const std::optional<int> formPrice = AffordableFormStep(profile);
        if (!portal && !formPrice) return;
        if (portal && (!formPrice || PortalStepPrice(profile, *portal) <= *formPrice)) {
            if (!BuyPortalStep(profile, *portal, playerProfile::PORTAL_MAX_LEVEL)) return;
            steps.push_back("portal " + std::to_string(*portal) + " step");
            continue;
        }
        const std::size_t before = steps.size();
        BuyFormStepNoted(profile, steps);
        if (steps.size() == before) return;
    }
}

void BuyCommander(PlayerProfile& profile, std::vector<std::string>& steps) {
    if (UnlockHero(profile, HERO_MAGE)) steps.push_back("unlock the mage");
}

}  // namespace

bool ParseSpendingPolicy(std::string_view name, eSpendingPolicy& out) {
    if (name == "steady") {
        out = eSpendingPolicy::STEADY;
        return true;
    }
    if (name == "hoard") {
        out = eSpendingPolicy::HOARD;
        return true;
    }
    return false;
}

std::vector<std::string> Spend(PlayerProfile& profile, eSpendingPolicy policy) {
    std::vector<std::string> steps;
    if (policy == eSpendingPolicy::HOARD) return steps;
    UnlockTroopsWithCards(profile, steps);
    FieldStrongestTroops(profile, steps);
    LevelTroops(profile, steps);
    RaiseInitialTroopsWhileAffordable(profile, steps);
    BuyCoinPacks(profile, steps);
    // Cards from the packs may unlock or raise a troop at once.
    UnlockTroopsWithCards(profile, steps);
    LevelTroops(profile, steps);
    FieldStrongestTroops(profile, steps);
    BuyPortalAndFormationSteps(profile, steps);
    // The mage is what the cash is saved for once the portals and the formation are at their top.
    BuyCommander(profile, steps);
    return steps;
}

}  // namespace progression
