// Identifiers the game's service accounts issued (leaderboard, achievement, advertising game id) and the
// game's outbound addresses (store page, support mail).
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
/// The game's store page, opened when the player agrees to rate the game.
inline constexpr std::string_view STORE_PAGE_URL = "https://ironvale.example.org/store";
/// Where support mails go.
inline constexpr std::string_view SUPPORT_MAIL = "support@ironvale.example.org";
/// Subject and body of a support mail as the player's mail program starts it.
inline constexpr std::string_view SUPPORT_MAIL_SUBJECT = "Support mail form Ironvale User";
inline constexpr std::string_view SUPPORT_MAIL_BODY = "My body";

}  // namespace GameFeatures::settings
