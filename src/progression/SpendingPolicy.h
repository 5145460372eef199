// How a steady player spends between two campaign battles: the same unlocks, upgrades and prices as the
// progression screens, chosen by a simple fixed order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "profile/PlayerProfile.h"

namespace progression {

/// The spending policies the campaign runner knows.
enum class eSpendingPolicy {
    /// Cards and coins first: unlock every troop that has cards; field the troop worth most at its level
    /// (hit points × attack × attack speed, ranged doubled) on every portal and the strongest troop the
    /// initial-troop chooser offers; level the fielded troops (lowest first), then the others while no
    /// fielded troop only waits for coins; raise the initial troops while the coins allow; spend the coins
    /// beyond the fielded troops' next level on the random card pack with the most cards for the price.
    /// Cash: portal steps and the battle formation's next levels, the cheapest first, while affordable;
    /// then it saves for the mage (chosen as soon as it is bought).
    STEADY,
    /// Spends nothing: the campaign as the first troops alone would fight it.
    HOARD,
};

/// "steady" or "hoard"; false for any other name.
bool ParseSpendingPolicy(std::string_view name, eSpendingPolicy& out);

/// Spends the profile's coins, cash and cards by the policy; the steps taken, in order ("unlock troop 3",
/// "level troop 0 to 4", ...). Does not save.
std::vector<std::string> Spend(playerProfile::PlayerProfile& profile, eSpendingPolicy policy);

}  // namespace progression
