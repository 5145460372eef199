// The progression screens a screenshot or a script can open: troops, one troop's detail, formations,
// a portal's popup and the commanders, reached through the same operations as the player's taps.
#include <string>

#include "app/Commands.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "progression/CommanderMenu.h"
#include "progression/PortalCtrl.h"
#include "progression/ScreenSupport.h"
#include "progression/TroopDetailMenu.h"
#include "progression/TroopsMenu.h"
#include "shell/MenuMng.h"

namespace app {

std::string ProgressionMenuStateNames() {
    return "troops, troop (the troop of --battle, default 0), forms, portal (the portal of --battle, default "
           "0)";
}

// Names are matched whole and case-sensitively. Each one has its branch in
// EnterProgressionMenuState; a name added here without a branch there ends in the "unknown menu"
// problem.
bool IsProgressionMenuState(const std::string& state) {
    return state == "troops" || state == "troop" || state == "forms" || state == "portal" ||
           state == "commander";
}

// Returns true once the request has been passed on to the menu manager or the tapped object, else
// false with the sentence to print in problem. The number picks a portal, a commander or a troop
// and is ignored for troops and forms.
bool EnterProgressionMenuState(platform::World& world, const std::string& state, int number,
                               std::string& problem) {
    MenuMng* menus = MenuMng::Instance();
    if (!menus) {
        problem = "the scene has no menu manager";
        return false;
    }
    if (state == "troops") {
        menus->EnterMenu(MENU_TROOP);
        return true;
    }
    if (state == "portal") {
        platform::GameObject* list = world.FindIncludingInactive("MainWorld/Portals");
        // The portal is picked by its position among the children of MainWorld/Portals, not by an
        // id it carries, and its popup opens through the portal's own handler without an EnterMenu
        // call here.
        if (auto* portal = platform::ComponentOn<PortalCtrl>(platform::ChildAt(list, number))) {
            portal->OnOpenDetailMenu();
            return true;
        }
        problem = "the main menu has no portal " + std::to_string(number);
        return false;
    }
    if (state == "commander") {
        menus->EnterMenu(MENU_COMMANDER);
        if (auto* commanders = progression::ScreenOnCanvas<CommanderMenu>(world, "CommanderMenu")) {
            commanders->ShowCommander(number);
        }
        return true;
    }
    if (state == "forms") {
        menus->EnterMenu(MENU_FORM);
        return true;
    }
    if (state == "troop") {
        menus->EnterMenu(MENU_TROOP);
        // The tiles belong to the troops screen, so that menu is entered first and the tile looked
        // up afterwards. A screen that is not found and a number without a tile end in the same
        // message.
        auto* troops = progression::ScreenOnCanvas<TroopsMenu>(world, "TroopMenu");
        if (TroopPreview* tile = troops ? troops->TileOf(number) : nullptr) {
            tile->OnClick();
            return true;
        }
        problem = "the troops screen has no troop " + std::to_string(number);
        return false;
    }
    problem = "unknown menu '" + state + "'";
    return false;
}

}  // namespace app
