// The menu manager of the main scene: switching between the tab screens.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"
#include "widgets/MenuNavigation.h"

/// One copy lives for the whole run (object "MenuMng" of "MainGame"); a reloaded scene's copy removes
/// itself at creation.
class MenuMng : public MenuNavigator {
  public:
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

    void EnterMenu(eMenuDef menu) override;
    void EnterMenuOnReturn(eMenuDef menu) override { mMenuOnReturn = menu; }
    void ExitCurrentMenu(eMenuDef menu);
    eMenuDef CurrentMenuDef() const override;
    bool HasMenu(eMenuDef menu) const override;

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
