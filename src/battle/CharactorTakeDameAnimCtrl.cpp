// The state hook of take-damage states: the fighter's state value goes back to idle, with no trigger.
#include "battle/CharactorTakeDameAnimCtrl.h"

#include "battle/BattleLinks.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

void CharactorTakeDameAnimCtrl::OnStateExit(platform::Animator& animator,
                                            const platform::AnimatorStateInfo& state) {
    (void)state;
    for (AttackAnimListener* fighter : animator.GetGameObject().GetComponents<AttackAnimListener>()) {
        fighter->OnTakeDameAnimDone();
    }
}
