// Names and parameters of every analytics event the game sends.
#pragma once

#include <optional>
#include <string_view>

namespace GameFeatures::analyticsEvent {

// Campaign progress.
inline constexpr std::string_view USER_REACH_POINT = "UserReachPoint_";  ///< + battle number, first start
inline constexpr std::string_view USER_PROCESS = "UserProcess";          ///< a campaign battle is won
inline constexpr std::string_view MAX_LVL = "Max_Lvl";                   ///< a battle from 120 on is won
inline constexpr std::string_view FAIL_LVL = "Fail_Lvl_";  ///< + battle number, a battle is lost
// Battle extras and purchases.
inline constexpr std::string_view SELECT_HIGH_BOOST = "SelectHighBoost";
inline constexpr std::string_view BUY_CARD = "BuyCard_";   ///< + card pack type name
inline constexpr std::string_view BUY_GOLD = "Buy_Gold_";  ///< + shop pack id
inline constexpr std::string_view SHOW_REWARD_VIDEO = "ShowRewardVideo";
// Progression.
inline constexpr std::string_view TROOP_UPDATE = "TroopUpdate";
inline constexpr std::string_view TROOP_UNLOCK = "TroopUnlock";
inline constexpr std::string_view UNLOCK_FORM = "UnlockForm";
inline constexpr std::string_view PORTAL_UNLOCK = "PortalUnlock";
inline constexpr std::string_view UNLOCK_HERO = "UnlockHero";
inline constexpr std::string_view SELECT_HERO = "SelectHero";
// Daily features.
inline constexpr std::string_view PLAY_ROULETTE = "PlayRoulette";
inline constexpr std::string_view DAILY_MISSION = "DailyMission";
inline constexpr std::string_view IDLE_REWARD = "IdleReward";
// Shell, tutorial and intro.
inline constexpr std::string_view CLICK_RATE = "CLICK_RATE";
inline constexpr std::string_view SKIP_INTRO = "SkipIntro";
inline constexpr std::string_view TUTORIAL_DONE = "TutorialDone";
inline constexpr std::string_view TUT_FIRST_OPEN = "TUT_FirstOpen";
inline constexpr std::string_view TUT_FIRST_BATTLE = "TUT_FirstBattle";
inline constexpr std::string_view TUT_INFINITY = "TUT_Infinity";
// Infinite mode.
inline constexpr std::string_view INFINITY_STAR_SEASON = "InfinityStarSeason";
inline constexpr std::string_view INFINITY_START_LVL = "InfinityStartLvl";
inline constexpr std::string_view INFINITY_FAIL_LVL = "InfinityFailLvl";
inline constexpr std::string_view INFINITY_QUIT_SEASON = "InfinityQuitSeason";
inline constexpr std::string_view INFINITY_REINFORCE = "InfinityReinforce";
inline constexpr std::string_view INFINITY_PURCHASE = "Infinity_Purchase";
inline constexpr std::string_view INFINITY_OPEN_CHEST = "InfinityOpenChest";

// Parameters.
inline constexpr std::string_view PARAM_LVL = "Lvl";
inline constexpr std::string_view PARAM_LVL10 = "Lvl10";
inline constexpr std::string_view PARAM_UNLOCK_LVL = "UnlockLvl";
inline constexpr std::string_view PARAM_FAIL_LVL = "FailLvl";  ///< no event uses it
inline constexpr std::string_view PARAM_LVL100 = "lvl100";
inline constexpr std::string_view PARAM_BOOST_TYPE = "BoostType";
inline constexpr std::string_view PARAM_NONE = "none";
inline constexpr std::string_view PARAM_TROOP = "Troop_";    ///< + troop id
inline constexpr std::string_view PARAM_ID = "ID_";          ///< + troop, portal or item id
inline constexpr std::string_view PARAM_FORM = "Form_";      ///< + formation id
inline constexpr std::string_view PARAM_REWARD = "Reward_";  ///< + item id
inline constexpr std::string_view PARAM_HERO_ID = "HeroID";
inline constexpr std::string_view PARAM_REWARD_COIN = "RewardCoin";
inline constexpr std::string_view PARAM_SKIP_INTRO = "SkipIntro";
inline constexpr std::string_view PARAM_TUT = "TUT";
inline constexpr std::string_view PARAM_INFINITY_SEASON = "InfinitySeason";
inline constexpr std::string_view PARAM_INFINITY_LVL = "InfinityLvl";
inline constexpr std::string_view PARAM_TROOP_COUNT = "troopCount";
inline constexpr std::string_view PARAM_CHEST_TYPE = "ChestType";

/// The parameter of "UserReachPoint_" + battle for the battles that report a first start ("Lvl" for
/// 2 and 3, "Lvl10" for 4, 6, 8, 10, 15, 20, 30 and 50); none for every other battle.
std::optional<std::string_view> ReachPointParameter(int battle);

}  // namespace GameFeatures::analyticsEvent
