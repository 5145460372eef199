// The menu states of the main scene a screenshot or a script can ask for, reached through the screens' own
// operations as a player's taps would.
#include <array>
#include <string_view>

#include "app/Commands.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "profile/PlayerProfile.h"
#include "shell/MainMenu.h"
#include "shell/MenuMng.h"

namespace app {
namespace {

// Inactive objects are searched too, so a hidden menu is still found. A missing object and an
// object without the component both give null, which EnterMenuState reports with one message.
MainMenu* FindMainMenu(platform::World& world) {
    platform::GameObject* object = world.FindIncludingInactive("MainCanVas/MainMenu");
    return object ? object->GetComponent<MainMenu>() : nullptr;
}

}  // namespace

// Written by hand to match the branches of EnterMenuState, whose error message prints it; a state
// added there needs its name here.
std::string MenuStateNames() {
    return "main, stage, info, settings, shop, cards, daily, roulette, endless, idle, path, gifts, "
           "leaderboard, " +
           ProgressionMenuStateNames();
}

// The main menu is looked up before the name is examined, so even "main" fails in a scene without
// one.
bool EnterMenuState(platform::World& world, const std::string& state, int battle, std::string& problem) {
    MainMenu* menu = FindMainMenu(world);
    if (!menu) {
        problem = "the scene has no main menu (\"MainCanVas/MainMenu\")";
        return false;
    }
    // Only "info" uses this: battle 12 shows level 12, while 0 falls back to the profile's current
    // battle.
    const int shown = battle > 0 ? battle : playerProfile::PlayerProfile::Instance().mCurrentBattleID;
    // Opens nothing and closes nothing; the scene stays as it is.
    if (state == "main") return true;
    // Gets `battle` as the caller gave it, not `shown`, so 0 still arrives as 0.
    if (IsProgressionMenuState(state)) return EnterProgressionMenuState(world, state, battle, problem);
    if (state == "stage") {
        menu->OpenStagesMenu(true);
    } else if (state == "info") {
        menu->ShowLevelInfor(shown);
    } else if (state == "settings") {
        menu->OpenSettingMenu();
    } else if (state == "shop") {
        // The shop is entered through the menu manager instead of MainMenu, so it needs a null
        // check of its own.
        MenuMng* menus = MenuMng::Instance();
        if (!menus) {
            problem = "the scene has no menu manager";
            return false;
        }
        menus->EnterMenu(MENU_TROOP_SHOP);
    } else if (state == "cards") {
        menu->OpenCardMenu();
    } else if (state == "daily") {
        menu->OnDailyMissionBtnClick();
    } else if (state == "roulette") {
        menu->OnRouletteBtnClick();
    } else if (state == "endless") {
        menu->OnOpenInfinitiBattlepopup();
    } else if (state == "idle") {
        menu->OnOpenIdleReward();
    } else if (state == "path") {
        menu->OpenRewardPassMenu();
    } else if (state == "gifts") {
        menu->OpenNewPlayerReward();
    } else if (state == "leaderboard") {
        menu->OpenLeaderBoard();
    } else {
        problem = "unknown menu '" + state + "' (use " + MenuStateNames() + ")";
        return false;
    }
    return true;
}

}  // namespace app
