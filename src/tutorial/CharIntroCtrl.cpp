// The intro's figures: their animator triggers and their moves.
#include "tutorial/CharIntroCtrl.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/Tweener.h"

// Drives one figure through its animator and the world's tweener: a run trigger goes out together
// with a position tween, and the tween's completion callback starts the strike. The callbacks hold
// a Ref instead of a bare pointer, so a figure that is gone by then is passed over. A charge ends
// in repeated strikes, an assembly in one strike and a guard.
void CharIntroCtrl::Trigger(const char* name) {
    if (auto* animator = GetGameObject().GetComponent<platform::Animator>()) animator->SetTrigger(name);
}

// Any value other than STATE_IDLE makes the figure run, not just STATE_RUN.
void CharIntroCtrl::SetAnimState(int state) {
    Trigger(state == STATE_IDLE ? "Idle" : "Run");
}

void CharIntroCtrl::Attack() {
    Trigger("Run");
    platform::Tweener& tweens = GetWorld().System<platform::Tweener>();
    // The target is local, so a figure charges relative to its army object wherever that has
    // marched; HumandArmyAssemble tweens the world position instead.
    const platform::TweenId id = tweens.AddTransform(GetGameObject(), platform::TweenChannel::LocalPosition,
                                                     mTarget, CHARGE_SECONDS, platform::Ease::Linear);
    platform::Ref<CharIntroCtrl> self(this);
    tweens.SetOnComplete(id, [self] {
        if (CharIntroCtrl* figure = self.Get()) figure->AttackLoop();
    });
}

void CharIntroCtrl::AttackLoop() {
    // The repeats belong to this component: they end with the figure.
    InvokeRepeating([this] { StrikeOnce(); }, 0.0f, STRIKE_EVERY);
}

void CharIntroCtrl::StrikeOnce() {
    Trigger("Atk1");
}

void CharIntroCtrl::HumandArmyAssemble(platform::Vector3 target, float duration) {
    Trigger("Run");
    platform::Tweener& tweens = GetWorld().System<platform::Tweener>();
    const platform::TweenId id = tweens.AddTransform(GetGameObject(), platform::TweenChannel::Position,
                                                     target, duration, platform::Ease::Linear);
    platform::Ref<CharIntroCtrl> self(this);
    tweens.SetOnComplete(id, [self] {
        CharIntroCtrl* figure = self.Get();
        if (!figure) return;
        figure->StrikeOnce();
        // With a duration of 2 seconds the guard comes 2 + 1.5 = 3.5 seconds after the call.
        figure->Invoke(&CharIntroCtrl::HumandDef, GUARD_AFTER);
    });
}

void CharIntroCtrl::HumandDef() {
    Trigger("Def");
}
