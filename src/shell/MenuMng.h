// The menu manager of the main scene: switching between the tab screens, and the slide animation every
// screen and popup of the game uses.
#pragma once

#include <functional>

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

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
/// component implements it; MenuMng finds it on the screen object with GetComponent<MenuScreen>().
class MenuScreen {
  public:
    virtual ~MenuScreen() = default;
    virtual void OnEnter() = 0;
    virtual void OnExit() = 0;
};

/// One copy lives for the whole run (object "MenuMng" of "MainGame"); a reloaded scene's copy removes
/// itself at creation.
class MenuMng : public platform::Component {
  public:
    static constexpr float ANIM_DURATION = 0.3f;           ///< seconds of every slide
    static constexpr float SLIDE_OFFSET = 1080.0f;         ///< canvas units a screen slides from or to
    static constexpr const char* HOME_SCENE = "MainGame";  ///< the scene of the main menu

    platform::Ref<platform::GameObject> mMainMenu;       ///< the main menu screen (a MenuScreen)
    platform::Ref<platform::GameObject> mTroopMenu;      ///< the troops screen; may be none
    platform::Ref<platform::GameObject> mCommanderMenu;  ///< the commander screen; may be none
    platform::Ref<platform::GameObject> mFormMenu;       ///< the formation screen; may be none
    platform::Ref<platform::GameObject> mShopMenu;       ///< the cash shop
    platform::Ref<platform::GameObject> mInfinityMenu;   ///< the infinite mode popup; may be none
    platform::Ref<platform::GameObject> m3DWorld;        ///< the main menu's 3D world
    platform::Ref<platform::GameObject> mCurrentMenu;    ///< the current tab screen, or none
    platform::Ref<platform::ui::Text> FPS;               ///< frames per second; may be none

    static void Describe(platform::FieldSet<MenuMng>& f);

    /// The copy that runs; null before the first one is created.
    static MenuMng* Instance();

    void EnterMenu(eMenuDef menu);
    void OpenMenu(int id) { EnterMenu(static_cast<eMenuDef>(id)); }
    void OnBackToMain() { EnterMenu(MENU_MAIN); }
    /// Enters `menu` once the player is back in the main scene (asked from a battle on its way home).
    void EnterMenuOnReturn(eMenuDef menu) { mMenuOnReturn = menu; }
    void ExitCurrentMenu(eMenuDef menu);
    /// The current tab screen's id, MENU_COUNT when there is none.
    eMenuDef CurrentMenuDef() const;

    /// Slides `menuElement`'s anchored position along x over ANIM_DURATION; the callback runs when it
    /// ends, also when nothing moves. A new slide does not cancel a running one.
    static void PlayMenuTrasition(platform::GameObject* menuElement, E_MENU_TRANSITION_DIR dir,
                                  E_MENU_TRANSITION_TYPE type, TransitionDoneCallback finisCallback);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void SwitchWithoutSlide(eMenuDef menu, const platform::Ref<platform::GameObject>& screen);
    /// The new screen enters before the old one leaves, then slides in.
    void SwitchWithSlide(eMenuDef menu, const platform::Ref<platform::GameObject>& screen,
                         E_MENU_TRANSITION_DIR dir);

    bool mIsDuplicate = false;            ///< a later copy, destroying itself
    eMenuDef mMenuOnReturn = MENU_COUNT;  ///< a screen to enter once back home; MENU_COUNT for none
};
