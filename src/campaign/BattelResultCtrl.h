// The victory popup of a campaign battle: statistics and stars, the chest and its opening, the reward
// entries, and the claims (home, next battle, or doubled after a rewarded video).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "campaign/CampaignLinks.h"
#include "campaign/TroopCardRateConfig.h"
#include "catalogue/BattleConfig.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace platform {
class Animator;
class ParticleEffect;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace platform

namespace GameFeatures {
class AdsServiceMng;
}

class GamePlay;

/// On "New_BattleResultPopup" of the battle UI. Every object it shows is a scene reference; its buttons
/// are found by their child names and bound when it starts.
class BattelResultCtrl : public platform::Component, public BattleResultView {
  public:
    static constexpr float REVEAL_LINE_SECONDS = 0.15f;  ///< each statistics line grows in this long
    static constexpr float REVEAL_SECTION_SECONDS =
        0.2f;                                   ///< the stars and the reward layer grow in this long
    static constexpr int CHEST_OPEN_MS = 900;   ///< the chest's opening animation
    static constexpr int CHEST_BURST_MS = 100;  ///< the burst before the rewards show
    static constexpr float DOUBLE_DELAY_SECONDS = 0.15f;  ///< from the video's end to the doubled list
    static constexpr int REWARD_MULTIPLIER_AFTER_VIDEO = 2;

    // Buttons, found by name anywhere under the popup.
    static constexpr const char* OPEN_BUTTON = "Button_Open";
    static constexpr const char* CLAIM_BUTTON = "Button_Claim";
    static constexpr const char* NEXT_BUTTON = "Button_Next";
    static constexpr const char* VIDEO_BUTTON = "Button_X2";
    static constexpr const char* CLAIM_DOUBLE_BUTTON = "Button_ClaimX2";
    static constexpr const char* TITLE_TEXT = "Title";
    static constexpr const char* LABEL_TEXT = "Label";  ///< the text of a button, under it
    static constexpr int CAMPAIGN_COMPLETE_FONT = 52;   ///< canvas units: the longer title fits the ribbon
    static constexpr float STAR_FLIGHT_SECONDS = 0.3f;  ///< an earned star's flight into its place
    static constexpr float STAR_FLIGHT_GAP = 0.12f;     ///< seconds between two stars' take-offs
    static constexpr float STAR_FLIGHT_RISE = 760.0f;  ///< canvas units above its place where a star sets off
    static constexpr float STAR_FLIGHT_SCALE =
        2.4f;                                       ///< a star's size when it sets off, shrinking as it lands
    static constexpr float STAR_LAND_PUNCH = 1.3f;  ///< a place swells to this when its star lands
    static constexpr const char* FLYING_STAR = "FlyingStar";  ///< name of a star on its way

    platform::Ref<platform::ui::Image> m1star;  ///< child 0 is its shine
    platform::Ref<platform::ui::Image> m2star;
    platform::Ref<platform::ui::Image> m3star;
    platform::Ref<platform::ui::Text> mBossKillTxt;
    platform::Ref<platform::ui::Text> mEneyKillTxt;
    platform::Ref<platform::ui::Text> mTroopDieTxt;
    platform::Ref<platform::GameObject> mRewardContent;  ///< holder of the reward entries
    std::string mItemRewardTemplate;  ///< template path of an item entry: "Icon", "Text_Value", "Bonus"
    std::string mCardRewardPref;      ///< template path of a card entry: child 0 picture, child 1 count
    platform::Ref<platform::GameObject> mStarsObj;
    platform::Ref<platform::GameObject> mDetailLayer;
    platform::Ref<platform::GameObject> mButtonLayer;  ///< the doubled claim, shown after the video
    platform::Ref<platform::GameObject> mRewardLayer;
    platform::Ref<GameFeatures::AdsServiceMng> mAdsService;  ///< found at start
    std::vector<TroopCardRateConfig> listCardConfig;         ///< the chest's card pool
    int timeDelayDisplayR = 100;                             ///< milliseconds between reward entries
    platform::Ref<platform::Animator> chestAnim;             ///< its object shows the chest picture
    platform::Ref<platform::GameObject> chestLayer;
    platform::Ref<platform::GameObject> rewardsLayer;
    platform::Ref<platform::ParticleEffect> chectOpenVFX;
    platform::Ref<platform::ui::Button> OpenBtn;
    platform::Ref<platform::GameObject> claimBtnLayer;
    std::vector<std::string> listChestSprite;  ///< chest picture by chest type (0 ordinary, 1 big)
    battleConfig::RewardConfig rewardConfig;
    int cashBonus = 0;               ///< cash of a first victory, 0 on a replay
    int mRewardMultiplier = 1;       ///< 2 once the doubling video paid: every claim pays what the list shows
    std::map<int, int> cardsReward;  ///< troop id → cards drawn from the chest
    std::string commonFrame;         ///< card frame sprites by rarity
    std::string RareFrame;
    std::string epicFrame;
    std::string legendFrame;

    static void Describe(platform::FieldSet<BattelResultCtrl>& f);

    // BattleResultView.
    void SetDetailInfor(int bosskill, int enemykill, int troopkill) override;
    void InitReward(const battleConfig::RewardConfig& reward, int cashReward) override;
    void SetStar(int num) override;
    void OnEnter() override;

    void OnStartAnim();
    void OnclickOpen();
    void ClaimReward();
    void NextLevel();
    void PlayRewardAds();
    void UpdateRewardValue();
    void SetCardFrame(int troopId, platform::GameObject& entry) const;
    void ClearUI();
    /// The earned stars fly in one after another from above the popup; each place stays grey until its
    /// star lands on it, then it lights, swells and chimes.
    void FlyStarsIn();
    /// Stars shown so far (SetStar's count).
    int StarCount() const { return mStarCount; }

    /// The chest is being opened (its task runs).
    bool IsOpening() const { return mOpening != 0; }

    void Start() override;

  private:
    platform::Routine OpenChest();
    platform::GameObject* AddItemEntry(int itemId, int amount, bool bonus);
    void AddCardEntry(int troopId, int count);
    void GrantReward();
    void DoubleShownValues();
    GamePlay* FindGamePlay() const;
    void BindButton(const char* name, void (BattelResultCtrl::*action)());
    /// Shows the object at half size and grows it to full; `next` runs when it is done.
    void GrowIn(platform::GameObject* object, float seconds, std::function<void()> next);
    /// After the last battle the title says the campaign is complete; once it is, Next replays the
    /// battle just won, since there is no battle after the last.
    void ShowCampaignEnd();
    void FlyStar(int index, platform::ui::Image& place, float delay);
    void LandStar(int index);
    void PlaySound(int sound) const;

    platform::RoutineId mOpening = 0;
    int mStarCount = 0;         ///< stars of the battle just won, 1..3
    std::string mVictoryTitle;  ///< the title as the popup was made, for the battles before the end
    int mVictoryFont = 0;
    std::string mNextLabel;
};
