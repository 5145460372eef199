// The internet check.
#include "shell/NoInternetCheck.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/services/Network.h"

namespace InternetConnection {

void NoInternetCheck::Awake() {
    GetWorld().DontDestroyOnLoad(GetGameObject());
    // The zero delay makes the first check due without waiting a full interval.
    InvokeRepeating([this] { CheckConnection(); }, 0.0f, CHECK_INTERVAL);
}

void NoInternetCheck::CheckConnection() {
    // Set both ways on each check, so the panel also disappears once the network returns.
    if (platform::GameObject* panel = noInternetConnectionPanel.Get())
        panel->SetActive(!platform::services::Network::IsReachable());
}

}  // namespace InternetConnection
