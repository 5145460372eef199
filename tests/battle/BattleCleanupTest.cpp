// Clearing a battlefield: both sides' units and the boss go, the portals stay.
#include <gtest/gtest.h>

#include "battle/BattleCleanup.h"
#include "battle/BossBehavior.h"
#include "battle/CharSpawner.h"
#include "support/BattleFixture.h"

namespace {

using testsupport::BattleTest;

TEST_F(BattleTest, ClearingTheFieldDestroysTheUnitsOfBothSidesAndTheBossButNoPortal) {
    ASSERT_TRUE(battle.BuildSmallField());
    ASSERT_NE(battle.Spawn(0, 1, {0, 0, 5}), nullptr);
    ASSERT_NE(battle.Spawn(100, 1, {0, 0, 40}), nullptr);
    // The boss and the portal are placed through their templates, and each is checked for its
    // component first, so a missing piece cannot make the later counts pass.
    platform::GameObject* boss = InstantiateTemplateAt("Templates/Bosses/Boss_0", {0, 0, 50});
    ASSERT_TRUE(boss && boss->GetComponent<BossBehavior>());
    platform::GameObject* portal = InstantiateTemplateAt(ENEMY_SPAWNER_TEMPLATE, {5, 0, 60});
    ASSERT_TRUE(portal && portal->GetComponent<CharSpawner>());
    battle.StepFrames(1);

    DestroyUnitsAndBoss(battle.world());
    // A frame runs between the clearing and the counts, so that the destroyed objects are gone
    // when the field is searched. The one spawner left is the portal placed above.
    battle.StepFrames(1);
    EXPECT_TRUE(battle.Units(CELL).empty());
    EXPECT_TRUE(battle.Units(VIRUS).empty());
    EXPECT_TRUE(battle.world().FindObjectsOfType<BossBehavior>(true).empty());
    EXPECT_EQ(battle.world().FindObjectsOfType<CharSpawner>(true).size(), 1u);
}

}  // namespace
