// The rules the progression screens and the campaign runner share: which troop, formation, portal and
// commander step is possible now, what it costs, and the step itself paid exactly once.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "profile/ArmyProfile.h"
#include "profile/ArmyRules.h"
#include "profile/PlayerProfile.h"

namespace progression {

using playerProfile::HasTroopReadyToUnlock;
using playerProfile::INITIAL_TROOP_IDS;
using playerProfile::TROOP_SCREEN_ORDER;
inline constexpr int MAX_INITIAL_TROOPS = 25;
inline constexpr int FORMATION_COUNT = 4;

/// Commander (hero) ids.
inline constexpr int HERO_KNIGHT = 0;
inline constexpr int HERO_MAGE = 1;
inline constexpr int HERO_ARCHER = 2;     ///< shown as coming soon; cannot be bought
inline constexpr int KNIGHT_COST = 1850;  ///< cash
inline constexpr int MAGE_COST = 3050;    ///< cash

/// Portal steps.
inline constexpr float PORTAL_SPEED_UP = 0.5f;      ///< seconds an upgrade takes off the spawn interval
inline constexpr float PORTAL_MIN_INTERVAL = 0.5f;  ///< seconds; no upgrade goes below this

/// The war machine and the dragon come as one unit whatever the initial-troop count.
bool IsSingleUnitTroop(int troopId);
/// The initial-troop count a battle places for the chosen troop: 1 for a single unit, else the count.
int ShownInitialTroops(int troopId, int count);
/// "Initial Troops: " and the shown count.
std::string InitialTroopsText(int troopId, int count);

/// The troop has an entry at level 1 or more.
bool IsTroopUnlocked(const playerProfile::ArmyProfile& army, int troopId);
/// A troop the player can improve now: one ready to unlock, or one with the cards and coins of its next
/// level (the main menu's troop badge).
bool HasTroopToImprove(const playerProfile::PlayerProfile& profile);

/// The raise of the initial-troop count: below the maximum and the cost strictly below the coins.
bool CanRaiseInitialTroops(const playerProfile::PlayerProfile& profile);
/// Raises the count by one, pays the cost and doubles it; false (nothing changed) when not allowed.
/// Does not save.
bool RaiseInitialTroops(playerProfile::PlayerProfile& profile);

/// Unlocks the troop (level 1, one card taken) when it has an entry and is locked; false otherwise.
/// Does not save.
bool UnlockTroop(playerProfile::PlayerProfile& profile, int troopId);
/// Raises an unlocked troop one level, taking 5 × level cards and the new level's coins; false (nothing
/// changed) when the cards, the coins or the catalogue's next level are missing. Does not save.
bool LevelUpTroop(playerProfile::PlayerProfile& profile, int troopId);

/// The formation's level in the profile; none when it is not unlocked.
std::optional<int> FormLevel(const playerProfile::ArmyProfile& army, int formId);
/// Unlocks the formation at level 1, or raises it one level, paying its cash; false (nothing changed) when
/// the cash or the level is missing. Does not save.
bool BuyFormStep(playerProfile::PlayerProfile& profile, int formId);

/// A portal's record after its next step.
struct PortalStep {
    int level = 0;
    float speed = 0.0f;  ///< seconds between spawns
    int cost = 0;        ///< cash of the step after this one
};
/// The step from (level, speed, cost): level + 1; an upgrade (not the unlock) shortens the interval by
/// 0.5 s; the price grows by 1.9.
PortalStep NextPortalStep(int level, float speed, int cost);
/// Buys the next step of portal `portalId` from the profile's record, at most up to `maxLevel`; false
/// (nothing changed) without the cash, at the top level or for an unknown portal. Does not save.
bool BuyPortalStep(playerProfile::PlayerProfile& profile, int portalId, int maxLevel);

/// Cash of unlocking a hero; none for one that cannot be bought here.
std::optional<int> HeroCost(int heroId);
/// Unlocks the hero, pays for it and makes it the chosen one; false (nothing changed) without the cash,
/// when it is already unlocked or cannot be bought. Does not save.
bool UnlockHero(playerProfile::PlayerProfile& profile, int heroId);

/// Decimal text: the shortest form that reads back as the same float ("3.5", "6", "0.1").
std::string ShortestDecimal(float value);
/// One decimal ("1.0", "2.5").
std::string OneDecimal(float value);

}  // namespace progression
