// The keep-alive marker of the main scene's 3D backdrop.
#include "shell/KeepAliveCtrl.h"

#include "platform/core/SceneInstance.h"

namespace {

platform::Ref<KeepAliveCtrl>& SurvivingKeepAlive() {
    static platform::Ref<KeepAliveCtrl> instance;
    return instance;
}

}  // namespace

KeepAliveCtrl* KeepAliveCtrl::Instance() {
    return SurvivingKeepAlive().Get();
}

void KeepAliveCtrl::Awake() {
    // A reloaded copy switches off before its children wake, so none of them starts for the one frame
    // it still exists.
    if (SurvivingKeepAlive()) GetGameObject().SetActive(false);
    ClaimSceneInstance(SurvivingKeepAlive(), *this);
}
