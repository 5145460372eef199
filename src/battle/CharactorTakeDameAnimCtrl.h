// The state hook of take-damage states: leaving the state frees the fighter to act again.
#pragma once

#include "platform/anim/StateHook.h"

class CharactorTakeDameAnimCtrl : public platform::StateHook {
  public:
    void OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state) override;
};
