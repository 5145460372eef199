// Starts the pointing hand of the troop screens once the player is ready for it: back on the main menu
// after the first victory, with coins enough to raise the initial troops, and no other hint showing.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "tutorial/HandTutCtrl.h"

class HandTutStarter : public platform::Component {
  public:
    platform::Ref<HandTutCtrl> mHand;
    platform::Ref<platform::GameObject> mShownWith;   ///< the hand starts while this screen shows
    platform::Ref<platform::GameObject> mHiddenWith;  ///< and while this other hint does not
    int mFromBattle = 2;                              ///< the campaign battle the player must have reached

    static void Describe(platform::FieldSet<HandTutStarter>& f) {
        f.Field("mHand", &HandTutStarter::mHand)
            .Field("mShownWith", &HandTutStarter::mShownWith)
            .Field("mHiddenWith", &HandTutStarter::mHiddenWith)
            .Field("mFromBattle", &HandTutStarter::mFromBattle);
    }

    /// Whether the hand would start now.
    bool IsDue() const;

    void LateUpdate() override;
};
