// Registers the campaign battle's component types by their class names.
#include "campaign/RegisterCampaign.h"

#include "campaign/BattleAutopilot.h"
#include "campaign/BattleImpactWatcher.h"
#include "campaign/BattleKeys.h"
#include "campaign/BattleReport.h"
#include "campaign/BattleSpeedCtrl.h"
#include "campaign/BattlefieldMng.h"
#include "campaign/BoosterSystemCtrl.h"
#include "campaign/BossBanner.h"
#include "campaign/CountDownBtnCtrl.h"
#include "campaign/EnemyArmyBadge.h"
#include "campaign/FrontLineCamera.h"
#include "campaign/GamePlay.h"
#include "campaign/GamePlayUICtrl.h"
#include "campaign/ITroop.h"
#include "campaign/NewSkillUnlockedCtrl.h"
#include "campaign/RegisterResult.h"
#include "campaign/VFXRangeTest.h"
#include "campaign/WatchReplayBtn.h"

// Fills the registry with the battle's component types, each under a string key, and hands the
// result popup's types to RegisterResultComponents on the same registry. Register takes the type
// as a template argument, so a new component needs both its header among the includes and a line
// here.
void RegisterCampaignComponents(platform::ComponentRegistry& registry) {
    // The key is the bare class name, without the namespace.
    registry.Register<BattlefieldComponent::BattlefieldMng>("BattlefieldMng");
    registry.Register<GamePlay>("GamePlay");
    // The result popup, chest and card pack types keep their own list, so a new one of those
    // belongs there.
    RegisterResultComponents(registry);
    registry.Register<BoosterSystemCtrl>("BoosterSystemCtrl");
    registry.Register<BoosterItemButton>("BoosterItemButton");
    registry.Register<CountDownBtnCtrl>("CountDownBtnCtrl");
    registry.Register<VFXRangeTest>("VFXRangeTest");
    registry.Register<BattleAutopilot>("BattleAutopilot");
    registry.Register<BattleKeys>("BattleKeys");
    registry.Register<GamePlayUICtrl>("GamePlayUICtrl");
    // The list and its entry are separate components, and each needs its own registration.
    registry.Register<ITroopSlectecObj>("ITroopSlectecObj");
    registry.Register<InitialTroopList>("InitialTroopList");
    registry.Register<NewSkillUnlockedCtrl>("NewSkillUnlockedCtrl");
    registry.Register<BattleSpeedCtrl>("BattleSpeedCtrl");
    registry.Register<WatchReplayBtn>("WatchReplayBtn");
    registry.Register<FrontLineCamera>("FrontLineCamera");
    registry.Register<BossBanner>("BossBanner");
    registry.Register<BattleImpactWatcher>("BattleImpactWatcher");
    registry.Register<EnemyArmyBadge>("EnemyArmyBadge");
    registry.Register<BattleReport>("BattleReport");
}
