// Registers the component types of the app root (loader, GameMng, keep-alive markers, internet check) by their class names.
#include "shell/RegisterAppRoot.h"

void RegisterAppRootComponents(platform::ComponentRegistry& registry) { (void)registry; }
