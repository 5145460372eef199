// Registers the component types of the daily features by their class names.
#include "features/RegisterFeatures.h"

#include "features/DailyMissionMenu.h"

void RegisterFeaturesComponents(platform::ComponentRegistry& registry) {
    registry.Register<DailyMissionMenu>("DailyMissionMenu");
    registry.Register<MissionItem>("MissionItem");
}
