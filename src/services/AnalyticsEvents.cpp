// Names and parameters of every analytics event the game sends.
#include "services/AnalyticsEvents.h"

#include <algorithm>
#include <array>

namespace GameFeatures::analyticsEvent {

std::optional<std::string_view> ReachPointParameter(int battle) {
    if (battle == 2 || battle == 3) return PARAM_LVL;
    constexpr std::array<int, 8> LATER_POINTS = {4, 6, 8, 10, 15, 20, 30, 50};
    if (std::find(LATER_POINTS.begin(), LATER_POINTS.end(), battle) != LATER_POINTS.end()) return PARAM_LVL10;
    return std::nullopt;
}

}  // namespace GameFeatures::analyticsEvent
