// One figure of the intro's staged armies: it runs, charges and strikes, or takes its place and guards.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

class CharIntroCtrl : public platform::Component {
  public:
    enum AnimState : int { STATE_RUN = 0, STATE_IDLE = 1 };

    static constexpr float CHARGE_SECONDS = 2.5f;  ///< from the figure's place to its target
    static constexpr float STRIKE_EVERY = 1.0f;    ///< seconds between two strikes of a charging figure
    static constexpr float GUARD_AFTER = 1.5f;     ///< seconds from an assembled figure's strike to its guard

    platform::Vector3 mTarget;  ///< local position the figure charges to

    static void Describe(platform::FieldSet<CharIntroCtrl>& f) {
        f.Field("mTarget", &CharIntroCtrl::mTarget);
    }

    void SetAnimState(int state);
    /// Charges to mTarget, then strikes again and again.
    void Attack();
    void AttackLoop();
    /// Runs to a world position in `duration` seconds, strikes once and then guards.
    void HumandArmyAssemble(platform::Vector3 target, float duration);
    void HumandDef();

  private:
    void Trigger(const char* name);
    void StrikeOnce();
};
