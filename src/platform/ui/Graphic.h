// The base of what the UI draws (images and texts): a colour and whether taps stop on it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform::ui {

class Graphic : public Component {
  public:
    Color mColor;                ///< multiplies the drawing; alpha 0 hides it but it still takes taps
    bool mRaycastTarget = true;  ///< false lets taps pass through to what lies below

    /// Whether a tap at `local` (rect space of an element of `size`) lands on the drawn part.
    virtual bool HitsAt(Vector2 local, Vector2 size) const {
        (void)local;
        (void)size;
        return true;
    }
};

}  // namespace platform::ui
