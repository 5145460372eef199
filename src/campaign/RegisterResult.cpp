// Registers the component types of the battle result popup, chests and card packs by their class names.
#include "campaign/RegisterResult.h"

#include "campaign/BattelResultCtrl.h"
#include "campaign/CardPackMenu.h"
#include "campaign/CardPackageCtrl.h"

void RegisterResultComponents(platform::ComponentRegistry& registry) {
    registry.Register<BattelResultCtrl>("BattelResultCtrl");
    registry.Register<CardPackMenu>("CardPackMenu");
    registry.Register<CardPackageCtrl>("CardPackageCtrl");
}
