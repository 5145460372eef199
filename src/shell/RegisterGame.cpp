// The one registration of every component type the game's scenes name, folder by folder, low to high.
#include "shell/RegisterGame.h"

#include "battle/RegisterBattle.h"
#include "campaign/RegisterCampaign.h"
#include "features/RegisterFeatures.h"
#include "infinite/RegisterInfinite.h"
#include "platform/EngineComponents.h"
#include "progression/RegisterProgression.h"
#include "services/RegisterServices.h"
#include "shell/RegisterShell.h"
#include "tutorial/RegisterTutorial.h"
#include "widgets/RegisterWidgets.h"

// Each call adds one folder's types to the same registry. Since a later registration replaces an
// earlier one of the same name, the order decides which type wins a clash.
void RegisterGameComponents(platform::ComponentRegistry& registry) {
    // The engine's types go in first, so a game type registered under the same name would take
    // precedence.
    platform::RegisterEngineComponents(registry);
    RegisterServicesComponents(registry);
    RegisterWidgetComponents(registry);
    RegisterFeaturesComponents(registry);
    RegisterBattleComponents(registry);
    RegisterCampaignComponents(registry);
    RegisterInfiniteComponents(registry);
    RegisterProgressionComponents(registry);
    RegisterTutorialComponents(registry);
    RegisterShellComponents(registry);
}
