// The state hook of attack states: tells the unit or boss on the animator's object when its strike starts
// and ends.
#include "battle/CharactorAtkAnimCtrl.h"

#include "battle/BattleLinks.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

void CharactorAtkAnimCtrl::OnStateEnter(platform::Animator& animator,
                                        const platform::AnimatorStateInfo& state) {
    (void)state;
    for (AttackAnimListener* fighter : animator.GetGameObject().GetComponents<AttackAnimListener>()) {
        fighter->OnAtkAnimStart();
    }
}

void CharactorAtkAnimCtrl::OnStateExit(platform::Animator& animator,
                                       const platform::AnimatorStateInfo& state) {
    (void)state;
    for (AttackAnimListener* fighter : animator.GetGameObject().GetComponents<AttackAnimListener>()) {
        fighter->OnAtkAnimationDone();
    }
}
