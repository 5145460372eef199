// The shared rules of the troop, formation, portal and commander steps.
#include "progression/ProgressionRules.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>

#include "profile/ArmyRules.h"
#include "profile/Inventory.h"

namespace progression {
namespace {

using playerProfile::ITEM_CASH;
using playerProfile::ITEM_COIND;

int Quantity(const playerProfile::PlayerProfile& profile, int itemId) {
    return profile.GetInventoryProfile().GetQuantityById(itemId);
}

/// Twice the price, held at the int range.
int Doubled(int price) {
    return price > INT_MAX / 2 ? INT_MAX : price * 2;
}

}  // namespace

bool IsSingleUnitTroop(int troopId) {
    return troopId == 50 || troopId == 51;
}

int ShownInitialTroops(int troopId, int count) {
    return IsSingleUnitTroop(troopId) ? 1 : count;
}

std::string InitialTroopsText(int troopId, int count) {
    return "Initial Troops: " + std::to_string(ShownInitialTroops(troopId, count));
}

// A missing entry and an entry at level 0 both count as locked.
bool IsTroopUnlocked(const playerProfile::ArmyProfile& army, int troopId) {
    const playerProfile::ArmyDefine* troop = army.GetArmyDefineById(troopId);
    return troop && troop->ArmyLevel > 0;
}

bool HasTroopToImprove(const playerProfile::PlayerProfile& profile) {
    if (HasTroopReadyToUnlock(profile.GetArmyProfile())) return true;
    return std::any_of(TROOP_SCREEN_ORDER.begin(), TROOP_SCREEN_ORDER.end(), [&profile](int id) {
        return playerProfile::CanLevelUpTroop(profile.GetArmyProfile(), profile.GetInventoryProfile(), id);
    });
}

// With a cost of 200, 200 coins give false and 201 give true. A negative cost is refused, since
// paying it would add coins.
bool CanRaiseInitialTroops(const playerProfile::PlayerProfile& profile) {
    // Exactly the cost is not enough: the price must be strictly below the coins held.
    return profile.mNumOfInitialTroop < MAX_INITIAL_TROOPS && profile.mNextLvlCost >= 0 &&
           profile.mNextLvlCost < Quantity(profile, ITEM_COIND);
}

bool RaiseInitialTroops(playerProfile::PlayerProfile& profile) {
    if (!CanRaiseInitialTroops(profile)) return false;
    // One cost serves both the payment and the next price: a raise at 200 takes 200 coins and
    // leaves 400. Once Doubled holds the price at INT_MAX, no int amount of coins is above it, so
    // the raises end there.
    const int cost = profile.mNextLvlCost;
    profile.mNumOfInitialTroop += 1;
    profile.GetInventoryProfile().AddItem(ITEM_COIND, -cost);
    profile.mNextLvlCost = Doubled(cost);
    return true;
}

bool UnlockTroop(playerProfile::PlayerProfile& profile, int troopId) {
    playerProfile::ArmyProfile& army = profile.GetArmyProfile();
    if (!playerProfile::CanUnlockTroop(army, troopId)) return false;
    army.UnlockTroop(troopId);
    return true;
}

bool LevelUpTroop(playerProfile::PlayerProfile& profile, int troopId) {
    playerProfile::ArmyProfile& army = profile.GetArmyProfile();
    if (!playerProfile::CanLevelUpTroop(army, profile.GetInventoryProfile(), troopId)) return false;
    // Level and price are read before LevelUpTroop, because afterwards they would belong to the
    // following level. Neither the entry nor the price is tested here, so this relies on
    // CanLevelUpTroop refusing when one is missing.
    const int level = army.GetArmyDefineById(troopId)->ArmyLevel;
    const std::optional<int> coins = playerProfile::TroopLevelUpCoins(troopId, level);
    army.LevelUpTroop(troopId);
    profile.GetInventoryProfile().AddItem(ITEM_COIND, -*coins);
    return true;
}

std::optional<int> FormLevel(const playerProfile::ArmyProfile& army, int formId) {
    const playerProfile::FormDefine* form = army.GetFormDefineById(formId);
    if (!form) return std::nullopt;
    return form->FormLevel;
}

bool BuyFormStep(playerProfile::PlayerProfile& profile, int formId) {
    playerProfile::ArmyProfile& army = profile.GetArmyProfile();
    if (!playerProfile::CanBuyFormStep(army, profile.GetInventoryProfile(), formId)) return false;
    // Read before the step, as the price depends on whether the formation has an entry and at
    // which level.
    const int cash = *playerProfile::FormStepCash(army, formId);
    if (army.GetFormDefineById(formId)) {
        army.LevelUpForm(formId);
    } else {
        army.UnlockForm(formId);
    }
    profile.GetInventoryProfile().AddItem(ITEM_CASH, -cash);
    return true;
}

PortalStep NextPortalStep(int level, float speed, int cost) {
    PortalStep step;
    step.level = level == INT_MAX ? level : level + 1;
    // Unlocking opens the portal at its interval; every later step shortens it.
    step.speed = level >= 1 ? std::max(PORTAL_MIN_INTERVAL, speed - PORTAL_SPEED_UP) : speed;
    step.cost = playerProfile::NextPortalPrice(cost);
    return step;
}

// Works from the profile's record, not from a widget's copy, so the price and level tested are the
// ones replaced.
bool BuyPortalStep(playerProfile::PlayerProfile& profile, int portalId, int maxLevel) {
    playerProfile::ArmyProfile& army = profile.GetArmyProfile();
    for (const playerProfile::PortalDef& portal : army.GetListPortal()) {
        if (portal.mID != portalId) continue;
        // Despite its name, the field holds the price of whichever step comes next; each purchase
        // overwrites it with step.cost.
        const int price = portal.unlockCost;
        if (portal.mLevel >= maxLevel || price < 0 || Quantity(profile, ITEM_CASH) < price) return false;
        const PortalStep step = NextPortalStep(portal.mLevel, portal.mSpeed, price);
        // All checks are done by now, so payment and record change together. The return below also
        // ends the loop over the list that was just written to.
        profile.GetInventoryProfile().AddItem(ITEM_CASH, -price);
        army.UpGradePortal(portalId, step.level, step.speed, step.cost);
        return true;
    }
    return false;
}

std::optional<int> HeroCost(int heroId) {
    if (heroId == HERO_KNIGHT) return KNIGHT_COST;
    if (heroId == HERO_MAGE) return MAGE_COST;
    return std::nullopt;
}

// The cost is tested first, so the later checks can read it. HERO_ARCHER has none and is refused
// here, as is an unknown id.
bool UnlockHero(playerProfile::PlayerProfile& profile, int heroId) {
    const std::optional<int> cost = HeroCost(heroId);
    if (!cost || profile.IsHeroUnlocked(heroId) || Quantity(profile, ITEM_CASH) < *cost) return false;
    profile.GetInventoryProfile().AddItem(ITEM_CASH, -*cost);
    profile.UnlockHero(heroId);
    profile.SetCurrentHero(heroId);
    return true;
}

std::string ShortestDecimal(float value) {
    char buffer[32];
    // to_chars writes no terminating zero, so the string is built from the range up to end. The
    // shortest form of a float fits well within 32 characters.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

std::string OneDecimal(float value) {
    char buffer[32];
    // Rounds to one decimal, so 2.26 gives "2.3". A huge value is cut to the buffer's 31
    // characters and does not overrun it.
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
    return buffer;
}

}  // namespace progression
