// Generic animator helpers that hold a bool parameter while their state plays.
#include "battle/BoolOperator.h"

#include "platform/anim/Animator.h"

// Writing on each update, not just on entry, overrides a value other code gave the parameter while
// the state plays.
void BoolOperator1::OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state) {
    (void)state;
    animator.SetBool(boolName, status);
    animator.ResetTrigger("combo");
    animator.ResetTrigger("roll");
}

void BoolOperator2::OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state) {
    (void)state;
    // Writing on entry makes the value hold before the state's first update; with the default
    // `status` of false, that value is true.
    animator.SetBool(boolName, !status);
}

void BoolOperator2::OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state) {
    (void)state;
    animator.SetBool(boolName, !status);
}
