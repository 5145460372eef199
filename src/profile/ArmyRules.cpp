// Prices and conditions of the progression screens' unlocks and upgrades.
#include "profile/ArmyRules.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "catalogue/ArmyConfig.h"

namespace playerProfile {
namespace {

/// Growth of a portal's price with every step.
constexpr float PORTAL_PRICE_GROWTH = 1.9f;

}  // namespace

// Multiplies in 64 bits and clamps, so a huge level gives INT_MAX instead of overflowing.
// ArmyProfile::LevelUpTroop takes the same 5 × level on its own, so the two must change together.
int TroopLevelUpCards(int level) {
    return static_cast<int>(std::clamp<std::int64_t>(5LL * level, INT_MIN, INT_MAX));
}

bool CanUnlockTroop(const ArmyProfile& army, int troopId) {
    const ArmyDefine* troop = army.GetArmyDefineById(troopId);
    return troop && troop->ArmyLevel <= 0;
}

// Looks only at ids in TROOP_SCREEN_ORDER; a locked troop with cards outside that list does not
// count. Unlike CanUnlockTroop, it also asks for at least one card.
bool HasTroopReadyToUnlock(const ArmyProfile& army) {
    return std::any_of(TROOP_SCREEN_ORDER.begin(), TROOP_SCREEN_ORDER.end(), [&army](int id) {
        const ArmyDefine* troop = army.GetArmyDefineById(id);
        return troop && troop->ArmyLevel <= 0 && troop->_card > 0;
    });
}

std::optional<int> TroopLevelUpCoins(int troopId, int level) {
    // Guards the level + 1 below against signed overflow.
    if (level == INT_MAX) return std::nullopt;
    const armyConfig::TroopConfig* troop = armyConfig::ArmyConfig::Instance().GetTroopConfigById(troopId);
    const armyConfig::TroopAttribute* next = troop ? troop->GetConfigBylevel(level + 1) : nullptr;
    if (!next) return std::nullopt;
    return next->mUpgradeCost;
}

bool CanLevelUpTroop(const ArmyProfile& army, const Inventory& inventory, int troopId) {
    const ArmyDefine* troop = army.GetArmyDefineById(troopId);
    if (!troop || troop->ArmyLevel < 1) return false;
    const std::optional<int> coins = TroopLevelUpCoins(troopId, troop->ArmyLevel);
    // The coins are tested for presence before they are read, so a troop at its highest level
    // fails here whatever the player holds.
    return coins && troop->_card >= TroopLevelUpCards(troop->ArmyLevel) &&
           inventory.GetQuantityById(ITEM_COIND) >= *coins;
}

std::optional<int> FormStepCash(const ArmyProfile& army, int formId) {
    const armyConfig::FormConfig* form = armyConfig::ArmyConfig::Instance().GetFormConfigById(formId);
    if (!form) return std::nullopt;
    const FormDefine* owned = army.GetFormDefineById(formId);
    if (owned && owned->FormLevel == INT_MAX) return std::nullopt;
    // A formation not owned yet is priced at level 1; one owned at level 2 is priced at level 3.
    const armyConfig::FormAttribute* next = form->GetAttributeByLevel(owned ? owned->FormLevel + 1 : 1);
    if (!next) return std::nullopt;
    return next->mCost;
}

bool CanBuyFormStep(const ArmyProfile& army, const Inventory& inventory, int formId) {
    const std::optional<int> cash = FormStepCash(army, formId);
    return cash && inventory.GetQuantityById(ITEM_CASH) >= *cash;
}

int NextPortalPrice(int price) {
    const float next = PORTAL_PRICE_GROWTH * static_cast<float>(price);
    // Converting a float outside int range is undefined, so both ends are caught before the cast.
    // INT_MAX rounds up to 2147483648 as a float, hence >= and not >. A price of 1,200,000,000
    // grows to about 2.28 billion and is held at INT_MAX.
    if (next >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (next <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(next);
}

// Does not look at mUnlockLevel, so a portal can be bought before its unlock battle is passed.
bool CanBuyPortalStep(const PortalDef& portal, const Inventory& inventory) {
    return portal.mLevel < PORTAL_MAX_LEVEL && inventory.GetQuantityById(ITEM_CASH) >= portal.unlockCost;
}

}  // namespace playerProfile
