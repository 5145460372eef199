// A generic animator helper that counts the seconds its state has played into a float parameter.
#pragma once

#include <string>

#include "platform/anim/StateHook.h"

class ResetTimer : public platform::StateHook {
  public:
    std::string timerName;  ///< the float parameter written
    float time = 0.0f;      ///< seconds of game time since the state was entered

    static void Describe(platform::HookFieldSet<ResetTimer>& f) {
        f.Field("timerName", &ResetTimer::timerName).Field("time", &ResetTimer::time);
    }
    void OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state) override;
    void OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state) override;
};
