// The infinite mode's roster: the base troop chosen once per run, the troop group rolled before every
// level (first rolls free, later ones for cash), the reinforcement offered after a rewarded video, and the
// run's level number.
#pragma once

#include <vector>

#include "infinite/InfiniteRules.h"
#include "platform/core/Registry.h"

namespace platform::ui {
class Text;
}

class InfinitiGameMng;
class TheCommanderCtrl;

/// On the object "PlayerTroopMng" under "GamePlayObjs" of the infinite scene. Its buttons are bound when the
/// scene starts. A roll is kept until it is placed or replaced; nothing of it is saved.
class PlayerTroopMng : public platform::Component {
  public:
    static constexpr int ROLL_CASH = 10;                ///< cash a roll beyond the free ones costs
    static constexpr float FORM_UP_DELAY = 0.9f;        ///< game seconds from the placement to formation 0
    static constexpr float REINFORCE_ARRIVAL = 0.3f;    ///< game seconds from the video to the troops
    static constexpr float OFFER_SCALE_FROM = 0.2f;     ///< the offer panel's scale when it appears
    static constexpr float OFFER_SCALE_TO = 0.85f;      ///< its scale once shown
    static constexpr float OFFER_SHOW_SECONDS = 0.65f;  ///< game seconds of its growth
    static constexpr const char* CHOOSE_TEXT = "Choose Your Initial Troops.";

    int mCurrentLvl = 1;                 ///< the run's level
    int mPlayerBaseTroops = 10;          ///< base troops of a type without a fixed count
    int mPlayerBaseTroopId = 0;          ///< chosen base troop type
    int mTotalBaseTroop = 0;             ///< base troops to place
    bool mIsGeneratedBasetroop = false;  ///< this run's base troops are on the field
    std::vector<platform::Ref<platform::GameObject>> mListTroopBtn;  ///< button i chooses troop id i
    platform::Ref<platform::ui::Text> mBaseTroopTxt;
    platform::Ref<platform::GameObject> mBaseTroopPanel;
    platform::Ref<platform::GameObject> mRandomTroopPanel;
    platform::Ref<platform::GameObject> mRandomTroopObj;                 ///< the rolled troop's picture
    platform::Ref<platform::GameObject> mRandomTroopLvlObj;              ///< its level text
    platform::Ref<platform::GameObject> mRandomTroopNumObj;              ///< its count text
    std::string mUnknowSpriteTroop = "UI/ItemsIcon/icon_unknown_troop";  ///< picture before a roll
    platform::Ref<platform::GameObject> mRollBtn;  ///< child 0 its label, child 1 its price tag
    platform::Ref<platform::GameObject> mRollVFX;  ///< a particle effect played on every roll
    int LIMIT_ROLL = 2;                            ///< free rolls per level
    int mNumOfRoll = 0;                            ///< rolls made at this level
    bool mIsGeneratedRandomTroop = false;          ///< a roll is ready to be placed
    int mRandomTroopID = 0;
    int mLvlOfRandomTroop = 1;
    int mNumOfRandomTroop = 0;
    platform::Ref<platform::GameObject> mReinforObj;  ///< the reinforcement offer panel
    platform::Ref<platform::GameObject> mReinForeImg;
    platform::Ref<platform::ui::Text> mReinforLvl;
    platform::Ref<platform::ui::Text> mReinforNum;
    int mRITroopId = 0;
    int mRITroopLvl = 1;
    int mRITroopCount = 0;
    platform::Ref<platform::GameObject> mBattleBtn;
    platform::Ref<TheCommanderCtrl> mPlayerCommander;
    platform::Ref<platform::GameObject> mSpawnTroopPos;  ///< where the player's troops appear
    platform::Ref<platform::GameObject> mProfileInve;    ///< the currency counters (UpdateInventory)
    platform::Ref<InfinitiGameMng> mInfinitiGameMng;

    static void Describe(platform::FieldSet<PlayerTroopMng>& f);

    // Bound to the scene's controls.
    void PlayerChooseBaseTroop(int troopId);
    void GenerateRandomTroop();
    void OnPlayReinforAds();

    // Called by the mode's manager.
    void StartBattle();
    void ResetRandomTroop();
    void RestartInfinitiBattle();
    void ShowRienforement();

    bool IsReadyForBattle() const { return mIsGeneratedRandomTroop; }
    int GetLevel() const { return mCurrentLvl; }
    void SetLevel(int level) { mCurrentLvl = level; }
    /// A reinforcement is on offer.
    bool IsReinforcementOffered() const;
    /// The reinforcement's video is playing.
    bool IsWatchingReinforcement() const { return mReinforWatching; }
    /// Troops placed by the latest StartBattle.
    int GetLastPlaced() const { return mLastPlaced; }

    /// Places `count` troops of a type and level for the player; the number placed.
    int SpawnTroop(int troopId, int level, int count);

    void Start() override;

  private:
    void BindButtons();
    void ShowRoll(const infiniteRules::TroopGroup& roll);
    void ShowRollButton(bool reRoll);
    void OnReinforcementWatched();
    platform::ui::Text* TextOf(const platform::Ref<platform::GameObject>& object) const;

    int mLastPlaced = 0;
    bool mReinforWatching = false;  ///< the reinforcement's video is playing
};
