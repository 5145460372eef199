// A generic animator helper that counts the seconds its state has played into a float parameter.
#include "battle/ResetTimer.h"

#include "platform/anim/Animator.h"
#include "platform/core/World.h"

void ResetTimer::OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state) {
    (void)state;
    time += animator.GetWorld().GetTime().DeltaTime();
    animator.SetFloat(timerName, time);
}

void ResetTimer::OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state) {
    (void)state;
    time = 0.0f;
    animator.SetFloat(timerName, 0.0f);
}
