// Identifiers the game's service accounts issued: the leaderboard, the achievement, the advertising game id.
#pragma once

#include <string_view>

namespace GameFeatures::settings {

/// Leaderboard of the total campaign stars.
inline constexpr std::string_view LEADERBOARD_STARS_ID = "ironvale.leaderboard.total_stars";
/// Achievement reported once the star total reaches 10.
inline constexpr std::string_view ACHIEVEMENT_TEN_STARS_ID = "ironvale.achievement.ten_stars";
/// Game identifier of the advertising (rewarded video) account.
inline constexpr std::string_view ADS_GAME_ID = "ironvale.ads";
/// Int preference: 1 when the player wants to be signed in to the game services, 0 when not.
inline constexpr std::string_view SIGN_IN_PREFERENCE = "SocialSignIn";

}  // namespace GameFeatures::settings
