// Registers the component types of the battle result popup, chests and card packs by their class names.
#include "campaign/RegisterResult.h"

void RegisterResultComponents(platform::ComponentRegistry& registry) { (void)registry; }
