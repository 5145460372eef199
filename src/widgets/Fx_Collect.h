// The collect effect: a burst of coin or cash icons that fly from a reward to its currency counter.
#pragma once

#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

/// The icons are made under the main canvas, burst out around the effect and then dart to the counter,
/// shrinking on the way, and vanish when they arrive.
class Fx_Collect : public platform::Component {
  public:
    /// Canvas units (from the canvas centre) of the cash and the coin counters when no target is set.
    static constexpr platform::Vector2 CASH_TARGET{431.0f, 1060.0f};
    static constexpr platform::Vector2 COIN_TARGET{-83.0f, 1060.0f};

    std::string mItemVfx = "Templates/UI/Popups/CollectCoin";  ///< template of one flying icon
    int Num_Item = 8;                                          ///< icons per effect
    int mTarget = -1;  ///< 0 flies to the coin counter, any other value to cash
    platform::Ref<platform::GameObject> mTargetTrans;  ///< optional object to fly to instead
    platform::Ref<platform::GameObject> mMainCanVas;   ///< the canvas the icons are made under

    static void Describe(platform::FieldSet<Fx_Collect>& f) {
        f.Field("mItemVfx", &Fx_Collect::mItemVfx)
            .Field("Num_Item", &Fx_Collect::Num_Item)
            .Field("mTargetTrans", &Fx_Collect::mTargetTrans);
    }

    void PlayEffect();
    void SetTarget(int target);
    /// Canvas units from the centre of the main canvas that the icons fly to.
    platform::Vector2 TargetPoint() const;

    void Start() override;

  private:
    void LaunchIcon(platform::Vector2 from, platform::Vector2 target);
    /// A window point in canvas units from the centre of the main canvas; none off screen.
    std::optional<platform::Vector2> CanvasPoint(platform::Vector2 screenPoint) const;
    /// Where an object shows on the window; none when it does not.
    std::optional<platform::Vector2> ScreenPointOf(platform::GameObject& object) const;
};
