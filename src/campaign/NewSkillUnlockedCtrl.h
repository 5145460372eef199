// The OK button of the popup that announces a newly unlocked skill at the end of a battle.
#pragma once

#include "platform/core/Registry.h"

/// On the popup "SkillUnlock" under "MainUI"; its child "Panel/OKBtn" is bound to OnOKClick.
class NewSkillUnlockedCtrl : public platform::Component {
  public:
    static void Describe(platform::FieldSet<NewSkillUnlockedCtrl>&) {}

    /// Hides the popup and lets the battle manager end the battle.
    void OnOKClick();

    void Awake() override;
};
