// Registers the component types of the daily features by their class names.
#include "features/RegisterFeatures.h"

#include "features/DailyMissionMenu.h"
#include "features/IdleReward.h"
#include "features/NewPlayerReward.h"
#include "features/RewardPath.h"
#include "features/RouleteMenu.h"
#include "services/LeaderboardMenu.h"

void RegisterFeaturesComponents(platform::ComponentRegistry& registry) {
    registry.Register<DailyMissionMenu>("DailyMissionMenu");
    registry.Register<MissionItem>("MissionItem");
    registry.Register<RouleteMenu>("RouleteMenu");
    registry.Register<IdleRewardMenu>("IdleRewardMenu");
    registry.Register<IdleChestCtrl>("IdleChestCtrl");
    registry.Register<RewardPathMenu>("RewardPathMenu");
    registry.Register<RewardPathItem>("RewardPathItem");
    registry.Register<GameFeatures::NewPlayerReward>("NewPlayerReward");
    registry.Register<GameFeatures::DailyReward>("DailyReward");
    registry.Register<NewPlayerRewardButton>("NewPlayerRewardButton");
    // The local game-services screen the main menu's crown opens.
    registry.Register<GameFeatures::LeaderboardMenu>("LeaderboardMenu");
}
