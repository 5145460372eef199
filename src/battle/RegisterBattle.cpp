// Registers the battle's component and animator state-hook types by their class names.
#include "battle/RegisterBattle.h"

#include "battle/AtkComponent.h"
#include "battle/BattleLayers.h"
#include "battle/BoolOperator.h"
#include "battle/BoosterItemCtrl.h"
#include "battle/BossBehavior.h"
#include "battle/CharAtkAnimCtrl.h"
#include "battle/CharSpawner.h"
#include "battle/CharactorAtkAnimCtrl.h"
#include "battle/CharactorBehavior.h"
#include "battle/CharactorTakeDameAnimCtrl.h"
#include "battle/EnemyCommanderAI.h"
#include "battle/HeroCtrl.h"
#include "battle/ResetTimer.h"
#include "battle/TheCommanderCtrl.h"
#include "battle/TowerCtrl.h"
#include "battle/billboardCanvas.h"
#include "platform/anim/StateHook.h"
#include "platform/fx/FieldRoles.h"
#include "platform/physics/Layers.h"

// The strings are the type names that templates use for their components: EnemyCommanderAI, for
// one, looks for "BossBehavior" in a template's component list. Renaming a class here must
// therefore leave its string alone, or change the templates and such comparisons with it. RunDuel
// also needs this registration done before it is called.
void RegisterBattleComponents(platform::ComponentRegistry& registry) {
    registry.Register<CharactorBehavior>("CharactorBehavior");
    registry.Register<AtkComponent>("AtkComponent");
    registry.Register<CharAtkAnimCtrl>("CharAtkAnimCtrl");
    registry.Register<TheCommanderCtrl>("TheCommanderCtrl");
    registry.Register<HeroCtrl>("HeroCtrl");
    registry.Register<BoosterItemCtrl>("BoosterItemCtrl");
    registry.Register<billboardCanvas>("billboardCanvas");
    registry.Register<CharSpawner>("CharSpawner");
    registry.Register<TowerCtrl>("TowerCtrl");
    registry.Register<BossBehavior>("BossBehavior");
    registry.Register<EnemyCommanderAI>("EnemyCommanderAI");

    // State hooks go into the global registry, not the one passed in, so a call with a separate
    // component registry still changes shared state.
    platform::StateHookRegistry& hooks = platform::StateHookRegistry::Global();
    hooks.Register<CharactorAtkAnimCtrl>("CharactorAtkAnimCtrl");
    hooks.Register<CharactorTakeDameAnimCtrl>("CharactorTakeDameAnimCtrl");
    hooks.Register<BoolOperator1>("BoolOperator1");
    hooks.Register<BoolOperator2>("BoolOperator2");
    hooks.Register<ResetTimer>("ResetTimer");

    // Layers and field roles are global setups too, filled whichever component registry the caller
    // hands over.
    RegisterBattleLayers(platform::LayerSetup::Global());
    RegisterBattleFieldRoles(platform::FieldRoles::Global());
}
