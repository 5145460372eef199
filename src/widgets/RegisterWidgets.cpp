// Registers the shared widgets' component types (popups, counters, sound and music players) by their class
// names.
#include "widgets/RegisterWidgets.h"

#include "widgets/AlphaRaycaster.h"
#include "widgets/BgMusicMng.h"
#include "widgets/Fx_Collect.h"
#include "widgets/ItemReloadCtrl.h"
#include "widgets/MenuUIComponet.h"
#include "widgets/PopupMng.h"
#include "widgets/Popup_Reward.h"
#include "widgets/SoundMng.h"
#include "widgets/UpdateInventory.h"

// Binds each shared widget class to the string under which the registry knows it. The string is a
// separate literal that repeats the class's spelling, odd ones such as MenuUIComponet included, so
// renaming a class leaves its registered name unchanged until the literal is edited too.
void RegisterWidgetComponents(platform::ComponentRegistry& registry) {
    registry.Register<PopupMng>("PopupMng");
    registry.Register<UpdateInventory>("UpdateInventory");
    registry.Register<Fx_Collect>("Fx_Collect");
    registry.Register<ItemReloadCtrl>("ItemReloadCtrl");
    registry.Register<Popup_Reward>("Popup_Reward");
    registry.Register<AlphaRaycaster>("AlphaRaycaster");
    registry.Register<SoundMng>("SoundMng");
    registry.Register<BgMusicMng>("BgMusicMng");
    registry.Register<MenuUIComponet>("MenuUIComponet");
}
