// Easing curves of tweens, evaluated with tweeny's curves on the unit range.
#include "platform/tween/Ease.h"

#include <tweeny/tweeny.h>
#include <cstdint>  // tweeny's headers use the fixed-width types without including this themselves

#include <array>
#include <utility>

namespace platform {
namespace {

using tweeny::easing;

/// Every curve runs from 0 to 1 only: some of tweeny's curves (bounce in) mix up start and end when
/// the start is not 0, so the tween scales the fraction itself.
float Curve(Ease ease, float t) {
    // There is no default case, so a compiler that checks enum switches can point out a curve
    // without a case. A new curve needs its case here and its row in NAMES, or ParseEase will not
    // find it.
    switch (ease) {
        case Ease::Linear:
            return easing::linear.run(t, 0.0f, 1.0f);
        // In curves start slowly, Out curves start fast and InOut curves do both around the
        // middle. At t 0.5, InQuad gives 0.25, OutQuad 0.75 and InOutQuad 0.5. Cubic, quart and
        // quint raise the power to 3, 4 and 5, so InQuint is only at 0.03125 by then.
        case Ease::InQuad:
            return easing::quadraticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuad:
            return easing::quadraticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuad:
            return easing::quadraticInOut.run(t, 0.0f, 1.0f);
        case Ease::InCubic:
            return easing::cubicIn.run(t, 0.0f, 1.0f);
        case Ease::OutCubic:
            return easing::cubicOut.run(t, 0.0f, 1.0f);
        case Ease::InOutCubic:
            return easing::cubicInOut.run(t, 0.0f, 1.0f);
        case Ease::InQuart:
            return easing::quarticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuart:
            return easing::quarticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuart:
            return easing::quarticInOut.run(t, 0.0f, 1.0f);
        case Ease::InQuint:
            return easing::quinticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuint:
            return easing::quinticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuint:
            return easing::quinticInOut.run(t, 0.0f, 1.0f);
        case Ease::InSine:
            return easing::sinusoidalIn.run(t, 0.0f, 1.0f);
        case Ease::OutSine:
            return easing::sinusoidalOut.run(t, 0.0f, 1.0f);
        case Ease::InOutSine:
            return easing::sinusoidalInOut.run(t, 0.0f, 1.0f);
        case Ease::InExpo:
            return easing::exponentialIn.run(t, 0.0f, 1.0f);
        case Ease::OutExpo:
        // Flash has no curve of its own and moves exactly like OutExpo: a fast start that has
        // covered about 0.97 of the way at t 0.5.
        case Ease::Flash:
            return easing::exponentialOut.run(t, 0.0f, 1.0f);
        case Ease::InOutExpo:
            return easing::exponentialInOut.run(t, 0.0f, 1.0f);
        case Ease::InCirc:
            return easing::circularIn.run(t, 0.0f, 1.0f);
        case Ease::OutCirc:
            return easing::circularOut.run(t, 0.0f, 1.0f);
        case Ease::InOutCirc:
            return easing::circularInOut.run(t, 0.0f, 1.0f);
        case Ease::InBack:
            // Back and elastic curves leave the range 0 to 1 on the way. At t 0.5 InBack is at
            // about -0.09 and OutBack at about 1.09, so code using the result must cope with
            // values beyond both ends.
            return easing::backIn.run(t, 0.0f, 1.0f);
        case Ease::OutBack:
            return easing::backOut.run(t, 0.0f, 1.0f);
        case Ease::InOutBack:
            return easing::backInOut.run(t, 0.0f, 1.0f);
        case Ease::InElastic:
            return easing::elasticIn.run(t, 0.0f, 1.0f);
        case Ease::OutElastic:
            return easing::elasticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutElastic:
            return easing::elasticInOut.run(t, 0.0f, 1.0f);
        case Ease::InBounce:
            return easing::bounceIn.run(t, 0.0f, 1.0f);
        case Ease::OutBounce:
            // Rebounds below the end value without passing it: about 0.77 at t 0.5, after having
            // already touched 1 near t 0.36.
            return easing::bounceOut.run(t, 0.0f, 1.0f);
        case Ease::InOutBounce:
            return easing::bounceInOut.run(t, 0.0f, 1.0f);
    }
    // Reached only when the value matches no enumerator above, such as one cast from a number; the
    // motion is then linear.
    return t;
}

// The size is written out, so a new row needs it raised: a row too many does not compile, while a
// size too large leaves entries with an empty name. The order does not matter, as the search
// compares names alone.
constexpr std::array<std::pair<std::string_view, Ease>, 32> NAMES{{
    {"Linear", Ease::Linear},           {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},         {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},         {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic},   {"InQuart", Ease::InQuart},
    {"OutQuart", Ease::OutQuart},       {"InOutQuart", Ease::InOutQuart},
    {"InQuint", Ease::InQuint},         {"OutQuint", Ease::OutQuint},
    {"InOutQuint", Ease::InOutQuint},   {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},         {"InOutSine", Ease::InOutSine},
    {"InExpo", Ease::InExpo},           {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},     {"InCirc", Ease::InCirc},
    {"OutCirc", Ease::OutCirc},         {"InOutCirc", Ease::InOutCirc},
    {"InBack", Ease::InBack},           {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},     {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},   {"InOutElastic", Ease::InOutElastic},
    {"InBounce", Ease::InBounce},       {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce}, {"Flash", Ease::Flash},
}};

}  // namespace

// The ends are answered here without asking a curve, so a tween starts at exactly 0 and lands on
// exactly 1 whatever rounding its curve has. Fractions outside the range are held at the nearer
// end.
float EaseValue(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return Curve(ease, t);
}

// The whole name must match, including case: OutQuad is found, outquad is not. An unknown name
// gives an empty result rather than a default curve, so the caller chooses the fallback.
std::optional<Ease> ParseEase(std::string_view name) {
    for (const auto& [text, ease] : NAMES) {
        if (text == name) return ease;
    }
    return std::nullopt;
}

}  // namespace platform
