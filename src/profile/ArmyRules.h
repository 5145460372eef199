// Prices and conditions of the troop, formation and portal unlocks and upgrades the progression screens
// offer.
#pragma once

#include <array>
#include <optional>

#include "profile/ArmyProfile.h"
#include "profile/Inventory.h"

namespace playerProfile {

/// Troop ids in the order the troops screen lists them and the detail screen steps through them.
inline constexpr std::array<int, 10> TROOP_SCREEN_ORDER{0, 1, 2, 3, 4, 5, 6, 7, 50, 51};
/// Troop ids the initial-troop chooser offers, in its order.
inline constexpr std::array<int, 5> INITIAL_TROOP_IDS{0, 1, 2, 50, 51};

/// Highest portal level the portal screen sells.
inline constexpr int PORTAL_MAX_LEVEL = 5;

/// Troop cards taken by raising a troop from `level` to `level` + 1 (5, 10, 15, ...).
int TroopLevelUpCards(int level);
/// A troop can be unlocked once cards were granted for it (it has an entry) and it is still locked.
bool CanUnlockTroop(const ArmyProfile& army, int troopId);
/// A troop of the troops screen holds cards but is still locked: the main menu's badge and the battle's
/// warning.
bool HasTroopReadyToUnlock(const ArmyProfile& army);
/// Coins of raising the troop from `level` to `level` + 1: that level's upgrade cost in the catalogue;
/// none at the highest level or for a troop the catalogue does not know.
std::optional<int> TroopLevelUpCoins(int troopId, int level);
/// Unlocked, below the highest level, with 5 × level cards and enough coins.
bool CanLevelUpTroop(const ArmyProfile& army, const Inventory& inventory, int troopId);

/// Cash of the formation's next step: level 1's cost to unlock it, else the next level's cost; none at
/// the highest level or for a formation the catalogue does not know.
std::optional<int> FormStepCash(const ArmyProfile& army, int formId);
bool CanBuyFormStep(const ArmyProfile& army, const Inventory& inventory, int formId);

/// The price after a portal step: trunc(1.9 × price) in single precision (100, 190, 361, 685, 1301).
int NextPortalPrice(int price);
/// Below the highest level and enough cash for the stored price.
bool CanBuyPortalStep(const PortalDef& portal, const Inventory& inventory);

}  // namespace playerProfile
