// The highlight frame's grow-in.
#include "tutorial/TutorialHighlighter.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/Tweener.h"

// Snaps the object to its initial scale on every enable, then tweens it to the target,
// overshooting slightly before it settles.
void TutorialHighlighter::OnEnable() {
    platform::GameObject& self = GetGameObject();
    self.GetTransform().SetLocalScale({initialScale.x, initialScale.y, 0.0f});
    platform::Tweener& tweens = GetWorld().System<platform::Tweener>();
    // Enabling again within GROW_SECONDS would otherwise leave an older tween competing for the
    // scale.
    tweens.KillTweensOf(self);
    tweens.AddTransform(self, platform::TweenChannel::Scale, {targetScale.x, targetScale.y, 0.0f},
                        GROW_SECONDS, platform::Ease::OutBack);
}
