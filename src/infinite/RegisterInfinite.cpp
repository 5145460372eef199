// Registers the infinite mode's component types by their class names.
#include "infinite/RegisterInfinite.h"

#include "infinite/InfiniteAutopilot.h"
#include "infinite/InfinitiBattleChestMenu.h"
#include "infinite/InfinitiBattlePopup.h"
#include "infinite/InfinitiGameMng.h"
#include "infinite/InfinitiVictoryMenu.h"
#include "infinite/InfinityShopItem.h"
#include "infinite/PlayerTroopMng.h"

// Ties each component class of the infinite mode to the name it is looked up by. The strings
// repeat the class names by hand, so renaming a class does not change its registered name, and a
// new component type needs its own line here.
void RegisterInfiniteComponents(platform::ComponentRegistry& registry) {
    registry.Register<InfinitiGameMng>("InfinitiGameMng");
    registry.Register<PlayerTroopMng>("PlayerTroopMng");
    registry.Register<InfinitiVictoryMenu>("InfinitiVictoryMenu");
    registry.Register<InfinitiBattleChestMenu>("InfinitiBattleChestMenu");
    registry.Register<InfiniteAutopilot>("InfiniteAutopilot");
    registry.Register<InfinitiBattlePopup>("InfinitiBattlePopup");
    registry.Register<InfinityShopItem>("InfinityShopItem");
}
