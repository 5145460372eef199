// The card pack screen of the main menu: buys a pack, deals its cards straight into the army and lists
// them with their rarity frames.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "campaign/TroopCardRateConfig.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace platform {
class Animator;
class ParticleEffect;
}  // namespace platform

/// On "CardPackMenu" under "MainCanVas"; hidden until the main menu's cards button shows it.
class CardPackMenu : public platform::Component {
  public:
    static constexpr const char* CLOSE_BUTTON = "Button_Close";               ///< hides the screen
    static constexpr const char* CLOSE_REWARD_BUTTON = "Button_CloseReward";  ///< hides the card list

    platform::Ref<platform::Animator> chestAnim;
    platform::Ref<platform::GameObject> chestLayer;
    platform::Ref<platform::GameObject> rewardsLayer;
    platform::Ref<platform::ParticleEffect> chectOpenVFX;
    platform::Ref<platform::GameObject> rewardView;      ///< the view listing the cards of the latest pack
    platform::Ref<platform::GameObject> mRewardContent;  ///< holder of the card entries
    std::string mCardRewardPref;  ///< template path of a card entry: child 0 picture, child 1 count
    int timeDelayDisplayR = 100;  ///< milliseconds between card entries
    std::vector<TroopCardRateConfig> listCardConfig;  ///< the pool of the random packs
    std::map<int, int> cardsReward;                   ///< troop id → cards of the latest pack
    std::string commonFrame;                          ///< card frame sprites by rarity
    std::string RareFrame;
    std::string epicFrame;
    std::string legendFrame;

    static void Describe(platform::FieldSet<CardPackMenu>& f);

    /// Logs the purchase and starts the opening task, which pays once and deals the cards.
    void BuyPackage(int cardType, int curencyType, int cost);
    void CloseRewardView();
    void CloseMenu();
    /// Shows the screen with its list closed.
    void OpenMenu();
    void SetCardFrame(int troopId, platform::GameObject& entry) const;
    bool IsOpening() const { return mOpening != 0; }

    void Start() override;
    /// Hiding the screen stops a pack's opening half-way; its cards are dealt already, and the next
    /// purchase must not wait for a task that no longer runs.
    void OnDisable() override;

  private:
    platform::Routine OpenPackage(int cardType, int curencyType, int cost);
    void ClearEntries();
    void AddCardEntry(int troopId, int count);

    platform::RoutineId mOpening = 0;
};
