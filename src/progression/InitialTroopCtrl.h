// One item of the troops screen's initial-troop chooser: a troop's icon, its lock cover and the choice.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

class TroopsMenu;

/// Children: "troopIcon", "choosedImg", "FocusImg", "LockPanel". Tapping a locked item opens the troop's
/// detail screen; tapping another unlocked troop makes it the initial troop.
class InitialTroopCtrl : public platform::Component {
  public:
    platform::Ref<TroopsMenu> mTroopMenu;
    int mTroopId = -1;
    bool mIsUnlocked = false;

    static void Describe(platform::FieldSet<InitialTroopCtrl>& f);

    void Init(TroopsMenu* menu, int id, bool unlocked);
    void OnClick();

    void Start() override;

  private:
    platform::Event<>::Id mClickId = 0;
};
