// The menu manager's running copy and the slide every screen and popup uses.
#include "widgets/MenuNavigation.h"

#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

namespace {

/// Where a slide starts and ends along x, and how it eases.
struct SlidePath {
    float startX = 0.0f;  ///< canvas units
    float endX = 0.0f;    ///< canvas units
    platform::Ease ease = platform::Ease::Linear;
    bool unknownType = false;  ///< a sliding direction with a type that has no slide
};

SlidePath PathOf(E_MENU_TRANSITION_DIR dir, E_MENU_TRANSITION_TYPE type) {
    SlidePath path;
    if (dir != E_ANIM_VERTICAL_LTR && dir != E_ANIM_VERTICAL_RTL) return path;
    // Left to right comes in from the left edge and leaves toward it; right to left mirrors it.
    const float side =
        dir == E_ANIM_VERTICAL_LTR ? -MenuNavigator::SLIDE_OFFSET : MenuNavigator::SLIDE_OFFSET;
    if (type == E_JUMP_IN) {
        path.startX = side;
        path.ease = platform::Ease::OutBack;
    } else if (type == E_JUMP_OUT) {
        path.endX = side;
        path.ease = platform::Ease::InBack;
    } else {
        path.unknownType = true;
    }
    return path;
}

void SetSlideX(const platform::Ref<platform::ui::RectTransform>& rect, float x) {
    if (platform::ui::RectTransform* r = rect.Get()) r->mAnchoredPosition = {x, 0.0f};
}

}  // namespace

platform::Ref<MenuNavigator>& MenuNavigator::Current() {
    static platform::Ref<MenuNavigator> current;
    return current;
}

MenuNavigator* MenuNavigator::Instance() {
    return Current().Get();
}

void MenuNavigator::PlayMenuTrasition(platform::GameObject* menuElement, E_MENU_TRANSITION_DIR dir,
                                      E_MENU_TRANSITION_TYPE type, TransitionDoneCallback finisCallback) {
    const SlidePath path = PathOf(dir, type);
    if (path.unknownType) platform::log::Warn("WARNING!!!!  Anim type is not implemeted");
    platform::Ref<platform::ui::RectTransform> rect =
        menuElement ? menuElement->GetComponent<platform::ui::RectTransform>() : nullptr;
    SetSlideX(rect, path.startX);
    // Game time: a paused battle freezes a slide, which is why screens opened there skip it.
    platform::TweenHandle tween = platform::Tween::Value(
        path.startX, path.endX, ANIM_DURATION, [rect](float x) { SetSlideX(rect, x); }, path.ease);
    if (menuElement) tween.SetTarget(*menuElement);
    tween.OnComplete([rect, endX = path.endX, done = std::move(finisCallback)] {
        SetSlideX(rect, endX);
        if (done) done();
    });
}
