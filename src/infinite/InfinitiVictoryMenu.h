// The infinite mode's level-won screen: the level's coins and infinity gems, tripled after a rewarded
// video, the claim, and then the way to the next level or home.
#pragma once

#include "platform/core/Registry.h"

namespace platform::ui {
class Text;
}

class Fx_Collect;
class InfinitiGameMng;

/// On the screen object the mode's manager shows when a level is won.
class InfinitiVictoryMenu : public platform::Component {
  public:
    static constexpr int VIDEO_FACTOR = 3;      ///< the video triples both amounts
    static constexpr float VIDEO_DELAY = 0.1f;  ///< game seconds from the video to the tripled texts
    static constexpr float CLAIM_DELAY = 1.0f;  ///< game seconds from the claim to the payment

    platform::Ref<platform::GameObject> mRewarMenu;          ///< the reward panel
    platform::Ref<platform::GameObject> mOptioMenu;          ///< the next-level and home buttons
    platform::Ref<platform::ui::Text> mRewardText;           ///< "x" and the coins
    platform::Ref<platform::ui::Text> mInfinityGemRewadTxt;  ///< "x" and the gems
    platform::Ref<platform::GameObject> mClaimBtn;
    platform::Ref<platform::GameObject> mClaimx3Btn;
    platform::Ref<platform::GameObject> mProfileInve;  ///< the currency counters (UpdateInventory)
    platform::Ref<Fx_Collect> mCoinVfx;
    platform::Ref<Fx_Collect> mInfinityGemVfx;
    platform::Ref<InfinitiGameMng> mInfinitiGameMng;  ///< the next-level and home buttons lead to it
    int mNumOfCoin = 0;
    int mNumOfInfinityGem = 0;

    static void Describe(platform::FieldSet<InfinitiVictoryMenu>& f);

    void OnEnter();
    void SetReward(int numofCoin, int infinityGem);
    void OnClaim();
    void PlayX3Ads();
    void OnAdsCallback(bool watched, int value);
    /// The reward has been paid and the option panel shows.
    bool IsClaimed() const { return mClaimed; }

    void Start() override;

  private:
    void ShowAmounts() const;
    void Pay();
    void Bind();

    bool mBound = false;
    bool mClaimed = false;
    bool mClaiming = false;
};
