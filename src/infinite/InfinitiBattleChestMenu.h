// The infinite mode's chest menu: a dropped chest opened by a rewarded video, its coins and cash, the claim,
// and the way back to the level-won screen.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace platform::ui {
class Text;
}

class Fx_Collect;
class InfinitiGameMng;

/// On the chest menu object; the mode's manager opens it 2 s after a chest drops.
class InfinitiBattleChestMenu : public platform::Component {
  public:
    static constexpr float OPEN_DELAY = 0.2f;   ///< game seconds from the video to the open chest
    static constexpr float CLAIM_DELAY = 1.0f;  ///< game seconds from the claim to the payment
    static constexpr const char* TITLES[3] = {"You get a chest. Open it?", "You get a rare chest. Open it?",
                                              "You get a epic chest. Open it?"};
    /// The title once the chest is open: the question above the coins and cash would ask it again.
    static constexpr const char* OPENED_TITLES[3] = {
        "Your chest holds:", "Your rare chest holds:", "Your epic chest holds:"};

    platform::Ref<platform::GameObject> mChestImage;
    platform::Ref<platform::GameObject> mOpenBtn;
    platform::Ref<platform::GameObject> mSkipBtn;
    platform::Ref<platform::GameObject> mClaimBtn;
    platform::Ref<platform::GameObject> mRewarCanvas;  ///< children "Coin"/"CoinTxt" and "Cash"/"CashTxt"
    platform::Ref<platform::ui::Text> mTextTitle;
    std::vector<std::string> ListChestImg;  ///< chest pictures by kind 0, 1, 2
    int mCoinReward = 0;
    int mCashReward = 0;
    int mChestType = 0;
    platform::Ref<InfinitiGameMng> mInfinitiBattleMng;
    platform::Ref<platform::GameObject> mProfileInve;  ///< the currency counters (UpdateInventory)
    platform::Ref<Fx_Collect> mCoinVfx;
    platform::Ref<Fx_Collect> mCashVfx;

    static void Describe(platform::FieldSet<InfinitiBattleChestMenu>& f);

    void OnEnter(int level, int chestType);
    void OnOpen();
    void OnSkip();
    void OnClaim();
    void OnExit();
    void OnAdsCallback(bool watched, int value);
    bool IsOpen() const { return mOpened; }
    /// The opening video is playing.
    bool IsWatching() const { return mWatching; }

    void Start() override;

  private:
    void Bind();
    void ShowOpened();
    void Pay();

    bool mBound = false;
    bool mOpened = false;    ///< the video was watched and the reward shows
    bool mClaiming = false;  ///< the claim was pressed; the payment follows
    bool mVisible = false;   ///< between OnEnter and OnExit
    bool mWatching = false;  ///< the opening video is playing
};
