// The check of the new player's profile resource, made once at start so that a broken one stops the game
// with a message instead of giving a player without troops, coins or portals.
#pragma once

#include <string>
#include <string_view>

namespace playerProfile {

/// Whether the text of the default-profile resource gives a playable new profile: "Inventory" with its
/// "items" (non-negative ids and quantities), "ArmyProfile" with at least one army (a troop and level the
/// troop catalogue has, once it is loaded) and at least one open portal (level 1 or more, a positive
/// speed), and, when present, "FormProfile" with its "Forms". False with *problem naming the field and the
/// value, the way game data faults are named.
bool CheckDefaultProfile(std::string_view text, std::string* problem);

/// CheckDefaultProfile on the shipped resource; the problem starts with the resource path.
bool CheckDefaultProfileResource(std::string* problem);

}  // namespace playerProfile
