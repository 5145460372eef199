// The loader: the background load of "MainGame" with its activation held for the minimum loading time.
#include "shell/GameCtrl.h"

#include "platform/io/Log.h"
#include "tutorial/IntroVidCtrl.h"
#include "tutorial/TutorialPrefs.h"

void GameCtrl::Start() {
    platform::log::SetEnabled(_enableLog);
    if (platform::ui::Slider* bar = mLoadingSlider.Get()) bar->SetValue(0.0f);
    mNextSenceName = "MainGame";
    // A first start opens the intro, which goes on to the main game itself.
    if (!tutorial::ReadGuideDone(IntroVidCtrl::DONE_KEY)) mNextSenceName = IntroVidCtrl::SCENE;
    StartCoroutine(LoadNextScene());
}

platform::Routine GameCtrl::LoadNextScene() {
    co_await platform::NextFrame{};
    mLoad = GetWorld().Scenes().LoadSceneAsync(mNextSenceName);
    mLoad->allowSceneActivation = false;
    mElapsed = 0.0f;
    platform::log::Info("Pro :" + std::to_string(mLoad->progress));
    while (!mLoad->isDone) {
        if (platform::ui::Text* text = mLoadingText.Get()) text->mText = LOADING_TEXT;
        if (platform::ui::Slider* bar = mLoadingSlider.Get()) bar->SetValue(mLoad->progress);
        mElapsed += GetWorld().GetTime().DeltaTime();
        if (mElapsed >= MIN_LOADING_SECONDS) mLoad->allowSceneActivation = true;
        co_await platform::NextFrame{};
    }
    // Activation replaces this scene, so only a failed load gets here.
    if (!mLoad->error.empty())
        platform::log::Warn("loader: cannot open " + mNextSenceName + ": " + mLoad->error);
}
