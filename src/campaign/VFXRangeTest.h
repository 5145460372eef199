// The damage radius of a skill effect, read by the skills and drawn as a wire sphere in the editor.
#pragma once

#include "platform/core/Registry.h"

class VFXRangeTest : public platform::Component {
  public:
    float range = 5.0f;  ///< world units: the radius the skill hurts within

    static void Describe(platform::FieldSet<VFXRangeTest>& f) { f.Field("range", &VFXRangeTest::range); }
};
