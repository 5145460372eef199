// The battle HUD's slide-in, eased on game time by the engine's tweens.
#include "campaign/GamePlayUICtrl.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/RectTransform.h"

// Each panel jumps to its start position and is then moved to its end by a tween that writes the
// anchored position; a missing panel is skipped.
void GamePlayUICtrl::OnBattleStart() {
    SlideIn(mTopUI.Get(), TOP);
    SlideIn(mBottomUI.Get(), BOTTOM);
    SlideIn(mLeftUI.Get(), LEFT);
    SlideIn(mRightUI.Get(), RIGHT);
}

void GamePlayUICtrl::SlideIn(platform::GameObject* panel, const Slide& slide) {
    auto* rect = panel ? panel->GetComponent<platform::ui::RectTransform>() : nullptr;
    if (!rect) return;
    platform::Tweener& tweens = GetWorld().System<platform::Tweener>();
    // A slide still running would go on writing the same position and fight the new one.
    tweens.KillTweensOf(*panel);
    rect->mAnchoredPosition = slide.from;
    // The tween may outlive the panel, so the callback checks a Ref.
    platform::Ref<platform::ui::RectTransform> target(rect);
    const platform::TweenId id = tweens.AddVector(
        platform::Vector3{slide.from.x, slide.from.y, 0.0f}, platform::Vector3{slide.to.x, slide.to.y, 0.0f},
        SLIDE_SECONDS,
        [target](platform::Vector3 at) {
            if (platform::ui::RectTransform* moving = target.Get()) moving->mAnchoredPosition = {at.x, at.y};
        },
        platform::Ease::OutBack);
    // Ties the tween to the panel so that KillTweensOf can find it.
    tweens.SetTarget(id, *panel);
}
