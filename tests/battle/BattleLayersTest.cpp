// The battlefield's layer rules: a weapon never touches its own side's portals, whichever battle system
// the world makes first.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/BattleUnitSystem.h"
#include "battle/CharSpawnerSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "support/HeadlessWorld.h"

namespace {

struct SystemCase {
    const char* name;
    std::function<void(platform::World&)> make;
};

class BattleLayerRules : public testing::TestWithParam<SystemCase> {};

TEST_P(BattleLayerRules, WeaponsMissTheirOwnPortalsAndReachTheOtherSidesAndItsUnits) {
    testsupport::HeadlessWorld headless;
    GetParam().make(headless.world());
    const platform::PhysicsSystem& physics = headless.world().System<platform::PhysicsSystem>();
    const auto layer = [&physics](const char* name) { return physics.Layers().NameToLayer(name); };
    EXPECT_FALSE(physics.LayersCollide(layer("PlayerWeapon"), layer("PlayerTower")));
    EXPECT_FALSE(physics.LayersCollide(layer("EnemyWeapon"), layer("EnemyTower")));
    EXPECT_TRUE(physics.LayersCollide(layer("PlayerWeapon"), layer("EnemyTower")));
    EXPECT_TRUE(physics.LayersCollide(layer("EnemyWeapon"), layer("PlayerTower")));
    EXPECT_TRUE(physics.LayersCollide(layer("PlayerWeapon"), layer("Enemy")));
    EXPECT_TRUE(physics.LayersCollide(layer("EnemyWeapon"), layer("Player")));
}

INSTANTIATE_TEST_SUITE_P(
    FirstSystem, BattleLayerRules,
    testing::Values(SystemCase{"Units", [](platform::World& w) { w.System<BattleUnitSystem>(); }},
                    SystemCase{"Portals", [](platform::World& w) { w.System<CharSpawnerSystem>(); }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
