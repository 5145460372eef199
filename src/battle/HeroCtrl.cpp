// The commander's own figure: its attack and defend poses.
#include "battle/HeroCtrl.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

void HeroCtrl::Describe(platform::FieldSet<HeroCtrl>& f) {
    f.Field("mAnimator", &HeroCtrl::mAnimator);
}

// An animator set beforehand is kept, otherwise the sibling one is taken. If neither exists, ATK
// and DEF do nothing, since both test the reference first.
void HeroCtrl::Awake() {
    if (!mAnimator) mAnimator = GetGameObject().GetComponent<platform::Animator>();
}

void HeroCtrl::ATK() {
    if (auto* animator = mAnimator.Get()) animator->SetTrigger("atk");
}

void HeroCtrl::DEF() {
    if (auto* animator = mAnimator.Get()) animator->SetTrigger("def");
}
