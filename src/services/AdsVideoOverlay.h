// The screen of the local rewarded-video stand-in: while its "video" runs, a countdown covers the game and
// the player can wait it out for the reward or close it early without one.
#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace GameFeatures {

/// Lives beside the advertising wrapper, so it survives the scene loads the wrapper survives. With any
/// other service than the local stand-in (a test's scripted one) it stays hidden.
class AdsVideoOverlay : public platform::Component {
  public:
    platform::Ref<platform::GameObject> mPanel;        ///< covers the screen while a video runs
    platform::Ref<platform::ui::Text> mCountdownTxt;   ///< whole seconds left
    platform::Ref<platform::ui::Image> mProgressFill;  ///< horizontal fill, 0 at the start, 1 at the end
    platform::Ref<platform::ui::Button> mCloseBtn;     ///< ends the video early, without the reward

    static void Describe(platform::FieldSet<AdsVideoOverlay>& f) {
        f.Field("mPanel", &AdsVideoOverlay::mPanel)
            .Field("mCountdownTxt", &AdsVideoOverlay::mCountdownTxt)
            .Field("mProgressFill", &AdsVideoOverlay::mProgressFill)
            .Field("mCloseBtn", &AdsVideoOverlay::mCloseBtn);
    }

    /// The countdown's words for this many seconds left.
    static std::string CountdownText(float secondsLeft);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    platform::Event<>::Id mCloseId = 0;
};

}  // namespace GameFeatures
