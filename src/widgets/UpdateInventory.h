// The currency counters (the object tagged "PlayerInventory"): coin, cash and infinity gem texts that roll.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

class SoundMng;

/// Only displays: the inventory itself is changed by whoever pays or grants. Every payment the inventory
/// makes reaches the counters through the inventory's counter hook while they are enabled; counters that
/// come back from being hidden show the quantities held then, since payments made meanwhile passed them by.
class UpdateInventory : public platform::Component {
  public:
    static constexpr float ROLL_SECONDS = 0.8f;  ///< game seconds a counter takes to reach its new value

    platform::Ref<platform::ui::Text> TxGold;          ///< coin count
    platform::Ref<platform::ui::Text> TxGem;           ///< cash count
    platform::Ref<platform::ui::Text> TxInifinityGem;  ///< infinity gem count; optional
    platform::Ref<SoundMng> mSoundMng;  ///< the effects player on "SoundPlayer", when there is one

    static void Describe(platform::FieldSet<UpdateInventory>& f) {
        f.Field("TxGold", &UpdateInventory::TxGold)
            .Field("TxGem", &UpdateInventory::TxGem)
            .Field("TxInifinityGem", &UpdateInventory::TxInifinityGem);
    }

    /// Rolls the counter of the item by `newResource`, a signed change (not a total); items without a
    /// counter are ignored.
    void UpdateResource(int itemID, int newResource);
    /// Where the counter of the item sits in the world: the cash text for item 1, else the coin text.
    platform::Vector3 GetTargetPosition(int itemId) const;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

  private:
    static void ShowQuantity(platform::ui::Text* text, int itemId);
    void ShowQuantities();

    bool mStarted = false;  ///< Start has shown the quantities once

    platform::Event<int, int>::Id mCounterHook =
        0;  ///< subscription to the inventory's payments; 0 when none
};
