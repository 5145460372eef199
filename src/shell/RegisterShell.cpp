// Registers the app shell's component types (shared widgets and sound managers) by their class names.
#include "shell/RegisterShell.h"

#include "features/RegisterFeatures.h"
#include "infinite/RegisterInfinite.h"
#include "progression/RegisterProgression.h"
#include "tutorial/RegisterTutorial.h"

#include "shell/RegisterAppRoot.h"
#include "shell/RegisterMainMenu.h"
#include "shell/RegisterMenus.h"

#include "shell/AlphaRaycaster.h"
#include "shell/BgMusicMng.h"
#include "shell/Fx_Collect.h"
#include "shell/ItemReloadCtrl.h"
#include "shell/PopupMng.h"
#include "shell/Popup_Reward.h"
#include "shell/SoundMng.h"
#include "shell/UpdateInventory.h"

void RegisterShellComponents(platform::ComponentRegistry& registry) {
    registry.Register<PopupMng>("PopupMng");
    registry.Register<UpdateInventory>("UpdateInventory");
    registry.Register<Fx_Collect>("Fx_Collect");
    registry.Register<ItemReloadCtrl>("ItemReloadCtrl");
    registry.Register<Popup_Reward>("Popup_Reward");
    registry.Register<AlphaRaycaster>("AlphaRaycaster");
    registry.Register<SoundMng>("SoundMng");
    registry.Register<BgMusicMng>("BgMusicMng");
    RegisterAppRootComponents(registry);
    RegisterMenuComponents(registry);
    RegisterMainMenuComponents(registry);
    // The main scene carries the daily-feature screens the main menu opens.
    RegisterFeaturesComponents(registry);
    // The main scene holds the progression screens and their previews.
    RegisterProgressionComponents(registry);
    // The main menu opens the infinite mode's entry popup.
    RegisterInfiniteComponents(registry);
    // The main and the battle scenes carry their guided tutorials.
    RegisterTutorialComponents(registry);
}
