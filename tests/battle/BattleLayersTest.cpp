// What the battle tells the engine: its layers, which of them touch, and the field roles of its pieces.
#include <gtest/gtest.h>

#include <string>

#include "battle/BattleLayers.h"
#include "battle/CharactorBehavior.h"
#include "battle/RegisterBattle.h"
#include "platform/fx/FieldRoles.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsSystem.h"
#include "support/HeadlessWorld.h"

namespace {

TEST(BattleLayers, TheBattlefieldNamesItsLayersAndKeepsWeaponsOffTheirOwnPortals) {
    // The rules are registered into a local setup, so this test needs no world and does not depend
    // on what other tests registered globally.
    platform::LayerSetup setup;
    RegisterBattleLayers(setup);
    const auto layer = [&setup](const char* name) { return setup.names.NameToLayer(name); };
    const std::pair<const char*, int> names[] = {{"Player", 8},       {"Enemy", 9},   {"PlayerTower", 10},
                                                 {"EnemyTower", 11},  {"Ground", 12}, {"PlayerWeapon", 13},
                                                 {"EnemyWeapon", 14}, {"Default", 0}, {"UI", 5}};
    for (const auto& [name, number] : names) EXPECT_EQ(layer(name), number) << name;

    // A weapon passes through the towers of its own side but touches those of the other. The pairs
    // that must collide are checked too, since a table that blocked everything would satisfy the
    // first two lines alone.
    EXPECT_FALSE(setup.collisions.Collide(layer("PlayerWeapon"), layer("PlayerTower")));
    EXPECT_FALSE(setup.collisions.Collide(layer("EnemyWeapon"), layer("EnemyTower")));
    EXPECT_TRUE(setup.collisions.Collide(layer("PlayerWeapon"), layer("EnemyTower")));
    EXPECT_TRUE(setup.collisions.Collide(layer("EnemyWeapon"), layer("PlayerTower")));
    EXPECT_TRUE(setup.collisions.Collide(layer("PlayerWeapon"), layer("Enemy")));
    EXPECT_TRUE(setup.collisions.Collide(layer("EnemyWeapon"), layer("Player")));
}

TEST(BattleLayers, TheSidesFaceAcrossTheFieldAndAPortalStandsAsDrawn) {
    platform::FieldRoles roles;
    RegisterBattleFieldRoles(roles);
    EXPECT_EQ(roles.playerTag, CELL_TAG);
    EXPECT_EQ(roles.enemyTag, VIRUS_TAG);
    // The portal and the spearman are a pair of opposites: a rule that called everything a
    // structure, or nothing, would fail one of the two checks.
    EXPECT_TRUE(roles.IsStructure("portal"));
    EXPECT_FALSE(roles.IsStructure("spearman"));
}

TEST(BattleLayers, EveryWorldMadeAfterTheBattleRegistersHasItsLayerRules) {
    // Registration has to come before the world is made, because the world's physics is expected
    // to have the layer rules from the start. The checks read them back from that world's own
    // PhysicsSystem, not from the setup.
    RegisterBattleComponents(platform::ComponentRegistry::Global());
    testsupport::HeadlessWorld headless;
    const auto& physics = headless.world().System<platform::PhysicsSystem>();
    const auto layer = [&physics](const char* name) { return physics.Layers().NameToLayer(name); };
    EXPECT_FALSE(physics.LayersCollide(layer("PlayerWeapon"), layer("PlayerTower")));
    EXPECT_TRUE(physics.LayersCollide(layer("PlayerWeapon"), layer("EnemyTower")));
    EXPECT_EQ(platform::FieldRoles::Global().enemyTag, VIRUS_TAG);
}

}  // namespace
