// The commander's own figure on the battlefield, which raises its weapon or its shield on the side's orders.
#pragma once

#include "platform/core/Registry.h"

namespace platform {
class Animator;
}

class HeroCtrl : public platform::Component {
  public:
    platform::Ref<platform::Animator> mAnimator;  ///< the figure's animator; the sibling one when unset

    static void Describe(platform::FieldSet<HeroCtrl>& f);

    /// The attack order: trigger "atk".
    void ATK();
    /// The formation order: trigger "def".
    void DEF();

    void Awake() override;
};
