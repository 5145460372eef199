// The screen of the local game-services stand-in: the star leaderboard with the player's best score and
// when it was set, and the achievement with its state. It opens when the game asks the service for its
// leaderboard or achievement screen.
#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/io/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "services/ServiceSettings.h"

namespace GameFeatures {

/// With any other service than the local stand-in it stays hidden: a real service draws its own screens.
class LeaderboardMenu : public platform::Component {
  public:
    platform::Ref<platform::GameObject> mPanel;  ///< shown while the screen is open
    platform::Ref<platform::ui::Text> mBestScoreTxt;
    platform::Ref<platform::ui::Text> mScoreTimeTxt;
    platform::Ref<platform::ui::Text> mAchievementStateTxt;
    platform::Ref<platform::ui::Image> mAchievementIcon;
    platform::Ref<platform::ui::Button> mCloseBtn;
    std::string mBoardId{settings::LEADERBOARD_STARS_ID};
    std::string mAchievementId{settings::ACHIEVEMENT_TEN_STARS_ID};
    std::string mUnlockedSprite = "UI/ItemsIcon/icon_star";
    std::string mLockedSprite = "UI/ItemsIcon/icon_star_grey";

    static void Describe(platform::FieldSet<LeaderboardMenu>& f);

    /// "10 Mar 2026, 12:00 UTC".
    static std::string WhenText(const platform::DateTime& time);

    /// Fills the texts from the stand-in's board and shows the panel.
    void Show();
    void Hide();
    bool IsShown() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    platform::Event<>::Id mCloseId = 0;
};

}  // namespace GameFeatures
