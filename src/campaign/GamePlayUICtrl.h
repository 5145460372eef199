// The battle HUD's slide-in: the four panels come in from the screen's edges when the battle starts.
#pragma once

#include "campaign/CampaignLinks.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

/// On "MainUI" of the battle scene, where the player controller finds it. Positions are anchored
/// positions in canvas units of a 1080-wide reference screen.
class GamePlayUICtrl : public platform::Component, public BattleHudAnimator {
  public:
    static constexpr float SLIDE_SECONDS = 0.5f;  ///< game seconds each panel takes to come in

    struct Slide {
        platform::Vector2 from;
        platform::Vector2 to;
    };
    static constexpr Slide TOP{{0.0f, 53.0f}, {0.0f, -53.0f}};
    static constexpr Slide BOTTOM{{0.0f, -160.0f}, {0.0f, 0.0f}};
    static constexpr Slide LEFT{{-144.0f, 79.0f}, {0.0f, 79.0f}};
    static constexpr Slide RIGHT{{150.0f, 8.0f}, {0.0f, 8.0f}};

    platform::Ref<platform::GameObject> mTopUI;
    platform::Ref<platform::GameObject> mBottomUI;
    platform::Ref<platform::GameObject> mLeftUI;
    platform::Ref<platform::GameObject> mRightUI;

    static void Describe(platform::FieldSet<GamePlayUICtrl>& f) {
        f.Field("mTopUI", &GamePlayUICtrl::mTopUI)
            .Field("mBottomUI", &GamePlayUICtrl::mBottomUI)
            .Field("mLeftUI", &GamePlayUICtrl::mLeftUI)
            .Field("mRightUI", &GamePlayUICtrl::mRightUI);
    }

    void OnBattleStart() override;

  private:
    /// Puts the panel at its start and eases it out-back to its end; a restart replaces a slide under way.
    void SlideIn(platform::GameObject* panel, const Slide& slide);
};
