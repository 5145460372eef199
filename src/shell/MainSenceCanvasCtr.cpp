// The keep-alive marker of the main menu canvas.
#include "shell/MainSenceCanvasCtr.h"

#include "platform/core/SceneInstance.h"

namespace {

platform::Ref<MainSenceCanvasCtr>& Survivor() {
    static platform::Ref<MainSenceCanvasCtr> instance;
    return instance;
}

}  // namespace

MainSenceCanvasCtr* MainSenceCanvasCtr::Instance() {
    return Survivor().Get();
}

void MainSenceCanvasCtr::Awake() {
    // A reloaded canvas switches off before its screens wake, so no second main menu ever starts.
    if (Survivor()) GetGameObject().SetActive(false);
    ClaimSceneInstance(Survivor(), *this);
}
