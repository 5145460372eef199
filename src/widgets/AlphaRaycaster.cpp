// A click filter for images: hands the alpha level to the image's hit test when created.
#include "widgets/AlphaRaycaster.h"

#include "platform/core/GameObject.h"

void AlphaRaycaster::Awake() {
    if (!image) image.Reset(GetGameObject().GetComponent<platform::ui::Image>());
    if (platform::ui::Image* target = image.Get()) target->mAlphaHitTestMinimumThreshold = alphaLevel;
}
