// What a troop's attack range makes of it: where it stands in a formation and how its swing resolves.
#pragma once

namespace armyConfig {

/// World units; a troop whose range is above this fights from afar: spawned as a ranged attacker, it takes
/// the back rows of a formation behind the melee troops.
inline constexpr float RANGED_ABOVE = 4.0f;

/// World units; from this range up a swing is a shot: it sounds on release and always resolves, even when a
/// hit reaction cut the animation short. Below it a swing sounds on start and a reaction cancels its hit.
/// Ranges between the two thresholds (the higher levels of a few troops) stand in the back rows and
/// still swing as melee: the battles are balanced on that.
inline constexpr float RANGED_MIN = 5.0f;

/// The troop fights from afar (the formation's back rows).
constexpr bool IsRangedAttacker(float atkRange) {
    return atkRange > RANGED_ABOVE;
}

/// The troop's swing is a shot (sound on release, always resolved).
constexpr bool ShootsOnRelease(float atkRange) {
    return atkRange >= RANGED_MIN;
}

}  // namespace armyConfig
