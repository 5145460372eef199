// The keep-alive marker of the main menu canvas.
#include "shell/MainSenceCanvasCtr.h"

#include "platform/core/SceneInstance.h"

namespace {

platform::Ref<MainSenceCanvasCtr>& SurvivingCanvas() {
    static platform::Ref<MainSenceCanvasCtr> instance;
    return instance;
}

}  // namespace

MainSenceCanvasCtr* MainSenceCanvasCtr::Instance() {
    return SurvivingCanvas().Get();
}

void MainSenceCanvasCtr::Awake() {
    // A reloaded canvas switches off before its screens wake, so no second main menu ever starts.
    if (SurvivingCanvas()) GetGameObject().SetActive(false);
    ClaimSceneInstance(SurvivingCanvas(), *this);
}
