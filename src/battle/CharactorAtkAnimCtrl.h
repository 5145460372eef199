// The state hook of attack states: the strike starts when the state is entered and ends when it is left.
#pragma once

#include "platform/anim/StateHook.h"

class CharactorAtkAnimCtrl : public platform::StateHook {
  public:
    void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state) override;
    void OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state) override;
};
