// Registers the component types of the app root (loader, GameMng, keep-alive markers, internet check) by
// their class names.
#include "shell/RegisterAppRoot.h"

#include "shell/GameCtrl.h"
#include "shell/GameMng.h"
#include "shell/KeepAliveCtrl.h"
#include "shell/MainSenceCanvasCtr.h"
#include "shell/NoInternetCheck.h"

void RegisterAppRootComponents(platform::ComponentRegistry& registry) {
    registry.Register<GameCtrl>("GameCtrl");
    registry.Register<GameMng>("GameMng");
    registry.Register<KeepAliveCtrl>("KeepAliveCtrl");
    registry.Register<MainSenceCanvasCtr>("MainSenceCanvasCtr");
    registry.Register<InternetConnection::NoInternetCheck>("NoInternetCheck");
}
