// The loader scene's controller: loads "MainGame" in the background and keeps the loading screen up for
// at least two seconds.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
// Selectable.h names RectTransform in field codecs without including it.
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

class GameCtrl : public platform::Component {
  public:
    static constexpr float MIN_LOADING_SECONDS = 2.0f;  ///< game seconds the loader screen stays at least
    static constexpr const char* LOADING_TEXT = "Loading... ";

    platform::Ref<platform::ui::Slider> mLoadingSlider;  ///< the load's progress, 0..1
    platform::Ref<platform::ui::Text> mLoadingText;
    bool _enableLog = false;     ///< true keeps the engine's log lines below errors for the whole run
    std::string mNextSenceName;  ///< the scene the loader opens

    static void Describe(platform::FieldSet<GameCtrl>& f) {
        f.Field("mLoadingSlider", &GameCtrl::mLoadingSlider)
            .Field("mLoadingText", &GameCtrl::mLoadingText)
            .Field("_enableLog", &GameCtrl::_enableLog);
    }

    /// The background load, once it has begun.
    const platform::AsyncOperation* Loading() const { return mLoad.get(); }
    /// Game seconds since the load began.
    float Elapsed() const { return mElapsed; }

    void Start() override;

  private:
    platform::Routine LoadNextScene();

    std::shared_ptr<platform::AsyncOperation> mLoad;
    float mElapsed = 0.0f;  ///< game seconds since the load began
};
