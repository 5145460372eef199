// Registers the game services' component types (the rewarded-video wrapper and its stand-in screen) by their
// class names.
#include "services/RegisterServices.h"

#include "services/AdsServiceMng.h"
#include "services/AdsVideoOverlay.h"

void RegisterServicesComponents(platform::ComponentRegistry& registry) {
    registry.Register<GameFeatures::AdsServiceMng>("AdsServiceMng");
    registry.Register<GameFeatures::AdsVideoOverlay>("AdsVideoOverlay");
}
