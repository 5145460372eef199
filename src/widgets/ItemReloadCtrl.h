// A reload fill: an image that fills up over a fixed time after the item was used.
#pragma once

#include "platform/core/Registry.h"

/// Sits on a filled image; the fill grows with game time, so it holds while the game is paused.
class ItemReloadCtrl : public platform::Component {
  public:
    float RELOAD_TIME = 5.0f;    ///< game seconds from empty to full
    float Timer = 0.0f;          ///< game seconds since the reload started
    bool mIstartReload = false;  ///< the fill is growing

    static void Describe(platform::FieldSet<ItemReloadCtrl>& f) {
        f.Field("RELOAD_TIME", &ItemReloadCtrl::RELOAD_TIME);
    }

    void StartReload();
    /// One frame of `deltaTime` game seconds (Update runs it with the frame time).
    void Advance(float deltaTime);

    void Update() override;

  private:
    void SetFill(float amount);
};
