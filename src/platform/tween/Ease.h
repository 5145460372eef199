// Easing curves of tweens: the shape of the way from a start value to an end value.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

/// "In" curves start slowly, "Out" curves land softly, "InOut" do both. Back curves overshoot (the
/// menu slides' out-back settles past the end, in-back first pulls the other way); Elastic ones
/// spring around the end, Bounce ones bounce off it. Flash is the collect effect's quick dart that
/// slows only at the very end.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
};

/// The eased fraction of the way at fraction t of the time: exactly 0 at t ≤ 0 and 1 at t ≥ 1, and
/// possibly outside 0..1 in between (Back, Elastic).
float EaseValue(Ease ease, float t);

/// The easing with that name as data files write it ("OutBack", "InOutSine", "Linear"); none otherwise.
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace platform
