// What the battle tells the engine at registration: its physics layers, which of them touch, and the roles
// of its pieces on the field (the sides' tags, the portal's figure).
#pragma once

namespace platform {
struct FieldRoles;
struct LayerSetup;
}  // namespace platform

/// The figure kind of the portals' drawing.
inline constexpr const char* PORTAL_FIGURE_KIND = "portal";

/// Names the battlefield's layers: 8 "Player" (the player's units), 9 "Enemy" (enemy units and the boss),
/// 10 "PlayerTower" and 11 "EnemyTower" (portals), 12 "Ground" (what aimed skills hit), 13 "PlayerWeapon"
/// and 14 "EnemyWeapon" (weapon trigger volumes). Towers carry no side, so which portals a weapon reaches
/// is the layers' affair: each side's weapons never touch the portals of their own side, a boss's included.
void RegisterBattleLayers(platform::LayerSetup& setup);

/// The player's units carry CELL_TAG and face up the field, the enemy's VIRUS_TAG; a portal stands as drawn.
void RegisterBattleFieldRoles(platform::FieldRoles& roles);
