// The battlefield's layer collision rules.
#include "battle/BattleLayers.h"

#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsSystem.h"

void ApplyBattleLayerRules(platform::PhysicsSystem& physics) {
    const auto layer = [&physics](const char* name) { return physics.Layers().NameToLayer(name); };
    physics.SetLayerCollision(layer("PlayerWeapon"), layer("PlayerTower"), false);
    physics.SetLayerCollision(layer("EnemyWeapon"), layer("EnemyTower"), false);
}
