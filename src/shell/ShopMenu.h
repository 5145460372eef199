// The cash shop screen (tab screen MENU_TROOP_SHOP): its offers and the way back to the main menu.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Selectable.h"
#include "shell/MenuMng.h"

/// The menu manager slides the screen in; leaving slides it out to the left and hides it at the end.
/// The child button "BackBtn" returns to the main menu; a cash counter (UpdateInventory) below it shows the
/// player's cash.
class ShopMenu : public platform::Component, public MenuScreen {
  public:
    void OnEnter() override;
    void OnExit() override;

    void Awake() override;
    void OnDestroy() override;

  private:
    void ShowCash();

    platform::Ref<platform::ui::Button> mBackBtn;
    platform::Event<>::Id mBackId = 0;
};
