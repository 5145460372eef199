// The part every screen carries: its id and the root object it shows and hides.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "widgets/MenuNavigation.h"

/// When the screen starts its root is put at (0, 0); every screen but the main menu starts hidden, unless it
/// was already shown before its start.
class MenuUIComponet : public platform::Component {
  public:
    platform::Ref<platform::GameObject> mRootUI;  ///< the screen's root; this object when not set
    eMenuDef mMenuDef = MENU_MAIN;

    static void Describe(platform::FieldSet<MenuUIComponet>& f);

    void OnEnter();  ///< shows the root
    void OnExit();   ///< hides the root
    platform::GameObject* Root();

    void Awake() override;
    void Start() override;

  private:
    /// OnEnter ran before Start (a screen first woken by being shown), so Start must not hide it again.
    bool mShownBeforeStart = false;
};
