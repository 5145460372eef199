// The battlefield's layers, their collision rules and the field roles of its pieces.
#include "battle/BattleLayers.h"

#include "battle/CharactorBehavior.h"
#include "platform/fx/FieldRoles.h"
#include "platform/physics/Layers.h"

namespace {

// These indices serve both the names and the collision rules below, so they must stay distinct;
// two pieces sharing one would share its rules.
constexpr int PLAYER = 8;
constexpr int ENEMY = 9;
constexpr int PLAYER_TOWER = 10;
constexpr int ENEMY_TOWER = 11;
constexpr int GROUND = 12;
constexpr int PLAYER_WEAPON = 13;
constexpr int ENEMY_WEAPON = 14;

}  // namespace

void RegisterBattleLayers(platform::LayerSetup& setup) {
    setup.names.SetName(PLAYER, "Player");
    setup.names.SetName(ENEMY, "Enemy");
    setup.names.SetName(PLAYER_TOWER, "PlayerTower");
    setup.names.SetName(ENEMY_TOWER, "EnemyTower");
    setup.names.SetName(GROUND, "Ground");
    setup.names.SetName(PLAYER_WEAPON, "PlayerWeapon");
    setup.names.SetName(ENEMY_WEAPON, "EnemyWeapon");
    // Keeps weapons off their own side's towers. AtkComponent strikes a tower without comparing
    // sides, so its contact hits rely on these two rules.
    setup.collisions.SetCollision(PLAYER_WEAPON, PLAYER_TOWER, false);
    setup.collisions.SetCollision(ENEMY_WEAPON, ENEMY_TOWER, false);
}

void RegisterBattleFieldRoles(platform::FieldRoles& roles) {
    // The same two tags by which DestroyUnitsAndBoss finds the units of each side.
    roles.playerTag = CELL_TAG;
    roles.enemyTag = VIRUS_TAG;
    roles.structureKind = PORTAL_FIGURE_KIND;
}
