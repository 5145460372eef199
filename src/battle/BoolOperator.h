// Generic animator helpers that hold a bool parameter while their state plays.
#pragma once

#include <string>

#include "platform/anim/StateHook.h"

/// Every update of its state sets `boolName` to `status` and drops pending "combo" and "roll" triggers.
class BoolOperator1 : public platform::StateHook {
  public:
    std::string boolName;  ///< the bool parameter held
    bool status = false;   ///< the value it is held at

    static void Describe(platform::HookFieldSet<BoolOperator1>& f) {
        f.Field("boolName", &BoolOperator1::boolName).Field("status", &BoolOperator1::status);
    }
    void OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state) override;
};

/// On entering and on every update of its state sets `boolName` to the opposite of `status`.
class BoolOperator2 : public platform::StateHook {
  public:
    std::string boolName;  ///< the bool parameter held
    bool status = false;   ///< the opposite of the value it is held at

    static void Describe(platform::HookFieldSet<BoolOperator2>& f) {
        f.Field("boolName", &BoolOperator2::boolName).Field("status", &BoolOperator2::status);
    }
    void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state) override;
    void OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state) override;
};
