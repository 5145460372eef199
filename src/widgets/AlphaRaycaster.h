// A click filter for images with see-through parts: taps on pixels fainter than a level pass through.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"

class AlphaRaycaster : public platform::Component {
  public:
    platform::Ref<platform::ui::Image> image;  ///< the filtered image; the one on this object when unset
    float alphaLevel = 0.5f;                   ///< 0..1, the faintest alpha that still takes a tap

    static void Describe(platform::FieldSet<AlphaRaycaster>& f) {
        f.Field("image", &AlphaRaycaster::image).Field("alphaLevel", &AlphaRaycaster::alphaLevel);
    }

    void Awake() override;
};
