// The screens' ids, the slide every screen and popup uses, and the menu manager as the screens and the
// battle see it: switching between the tab screens without depending on the app root above them.
#pragma once

#include <functional>

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

/// Screen identifiers; each screen's MenuUIComponet holds one.
enum eMenuDef : int {
    MENU_MAIN = 0,
    MENU_STAGE = 1,
    MENU_LEVEL_INFOR = 2,
    MENU_TROOP = 3,
    MENU_TROOP_DETAIL = 4,
    MENU_TROOP_SHOP = 5,
    MENU_COMMANDER = 6,
    MENU_FORM = 7,
    MENU_REWARD_PATH = 8,
    MENU_DAILY_MISSION = 9,
    MENU_ROULETTE = 10,
    MENU_SETTING = 11,
    MENU_IDLE_REWARD = 12,
    MENU_PORTAL_POPUP = 13,
    MENU_INFINITY_BATTLE = 14,
    MENU_COUNT = 15,  ///< also: no current screen
};

/// Despite the word "vertical", LTR and RTL slide along x.
enum E_MENU_TRANSITION_DIR : int {
    E_ANIM_NONE = 0,
    E_ANIM_VERTICAL_LTR = 1,
    E_ANIM_VERTICAL_RTL = 2,
    E_ANIM_HORIZONTAL = 3,
};

enum E_MENU_TRANSITION_TYPE : int {
    E_JUMP_IN = 1,
    E_JUMP_OUT = 2,
};

/// Run when a slide ends; may be empty.
using TransitionDoneCallback = std::function<void()>;

/// A tab screen the menu manager switches to (main menu, shop, and the progression screens). The screen's
/// component implements it; the menu manager finds it on the screen object with GetComponent<MenuScreen>().
class MenuScreen {
  public:
    virtual ~MenuScreen() = default;
    virtual void OnEnter() = 0;
    virtual void OnExit() = 0;
};

/// The menu manager (MenuMng, object "MenuMng" of "MainGame") as every screen below the app root reaches it.
class MenuNavigator : public platform::Component {
  public:
    static constexpr float ANIM_DURATION = 0.3f;    ///< seconds of every slide
    static constexpr float SLIDE_OFFSET = 1080.0f;  ///< canvas units a screen slides from or to

    /// The menu manager that runs; null before the first one is created.
    static MenuNavigator* Instance();

    virtual void EnterMenu(eMenuDef menu) = 0;
    /// Enters `menu` once the player is back in the main scene (asked from a battle on its way home).
    virtual void EnterMenuOnReturn(eMenuDef menu) = 0;
    /// The current tab screen's id, MENU_COUNT when there is none.
    virtual eMenuDef CurrentMenuDef() const = 0;
    /// This build's main scene has the tab screen `menu`.
    virtual bool HasMenu(eMenuDef menu) const = 0;
    void OpenMenu(int id) { EnterMenu(static_cast<eMenuDef>(id)); }
    void OnBackToMain() { EnterMenu(MENU_MAIN); }

    /// Slides `menuElement`'s anchored position along x over ANIM_DURATION; the callback runs when it
    /// ends, also when nothing moves. A new slide does not cancel a running one.
    static void PlayMenuTrasition(platform::GameObject* menuElement, E_MENU_TRANSITION_DIR dir,
                                  E_MENU_TRANSITION_TYPE type, TransitionDoneCallback finisCallback);

  protected:
    /// The one running copy's handle, claimed by the menu manager when it wakes.
    static platform::Ref<MenuNavigator>& Current();
};
