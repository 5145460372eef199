// The pre-battle booster offer: one booster type in a free low and a video-paid high strength, the chosen
// booster's icon, and the paid refresh of the offer.
#pragma once

#include <vector>

#include "battle/BoosterItemCtrl.h"
#include "platform/core/Registry.h"

namespace platform::ui {
class Button;
}

/// On the object "BoosterSystem" of the battle scene.
class BoosterSystemCtrl : public platform::Component {
  public:
    static constexpr int REFRESH_COST = 300;     ///< coins a new offer costs
    static constexpr float ICON_SCALE = 0.372f;  ///< scale of the chosen booster's icon
    static constexpr int RATE_ROLL_LIMIT = 99;   ///< the type roll is an integer from 0 to 98

    std::vector<platform::Ref<BoosterItemCtrl>> mBoosterList;  ///< templates, one per (type, level)
    platform::Ref<platform::GameObject>
        mListBoostUI;  ///< holder of the two offered boosters; its parent is the menu
    platform::Ref<platform::GameObject> mBoosterIcon;            ///< holder of the chosen booster's icon
    platform::Ref<platform::ui::Button> mRefreshBtn;             ///< pays coins for a new offer
    platform::Ref<platform::GameObject> mplayBtn;                ///< shown once a booster is chosen
    int mCurrentType = BOOST_NONE;                               ///< eBoosterType offered now
    platform::Ref<platform::ui::Button> TutorialStepChoosBoost;  ///< the tutorial's way to the low booster
    float MOVE_RATE = 100.0f;                                    ///< not read
    float DEF_Rate = 65.0f;        ///< rolls below it (and above the attack threshold) offer defence
    float ATK_Rate = 40.0f;        ///< rolls below it offer attack
    float ATK_SPD_Rate = 15.0f;    ///< rolls below it offer attack speed
    float ARCHER_ATK_RATE = 5.0f;  ///< rolls below it offer archer range

    static void Describe(platform::FieldSet<BoosterSystemCtrl>& f);

    void GenRandomItem();
    BoosterItemCtrl* GetBooster(int type, int level) const;
    void ApplyBoost(BoosterItemCtrl& item);
    void RefreshBoostItems();
    void SetVisibleBoostMenu(bool visible);
    void RestartGame();
    /// The type a roll of 0..98 offers.
    int TypeOfRoll(int roll) const;
    /// The offered boosters under mListBoostUI, low first.
    std::vector<BoosterItemCtrl*> OfferedBoosters() const;

    void Start() override;

  private:
    void AddOffer(int type, int level);
    void ShowIcon(const BoosterItemCtrl& item);
};

/// The button side of one offered booster, beside its BoosterItemCtrl: its click, the video a high booster
/// costs, and the grant once the video has been watched.
class BoosterItemButton : public platform::Component {
  public:
    static constexpr float APPLY_DELAY = 0.15f;  ///< game seconds from the video's answer to the grant

    void OnBoostSlected();
    void ApplyBoost();
    void ShowAdsCallback(bool watched, int value);
    void DoApplyBoostOnMainThread();

    BoosterItemCtrl* Item() const;
    void Start() override;

  private:
    void ShowAvailability();
};
