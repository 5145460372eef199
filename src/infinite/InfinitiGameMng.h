// The infinite mode's manager: level state, the generated enemy waves, win and loss, the chest drop and the
// rewards, the next level, the formation and attack buttons, the tap-driven attack-speed slider, pause and
// the way home.
#pragma once

#include <string>
#include <vector>

#include "battle/BattleLinks.h"
#include "campaign/CommandBar.h"
#include "infinite/InfiniteRules.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace platform {
struct AsyncOperation;
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace platform

class PlayerTroopMng;
class TheCommanderCtrl;

/// On the object "InfinitiGameMng" under "GamePlayObjs" of the scene "InfinitiGameScene"; units tell it of
/// every removal. Its buttons are bound when the scene starts.
///
/// A level is decided once: the first removal that leaves one side without units (once the whole wave
/// has been placed, for the enemy side) ends it, and nothing else ends it until the next level starts.
/// The wave's routine stops with the level, so no troop is placed on a level that is over.
class InfinitiGameMng : public platform::Component, public TroopRemovalListener {
  public:
    static constexpr float PLACE_STEP = 0.1f;        ///< game seconds before each enemy troop
    static constexpr float GROUP_PAUSE = 2.2f;       ///< game seconds after each group of a two-group wave
    static constexpr float REINFORCE_DELAY = 1.0f;   ///< game seconds from the next level to the offer
    static constexpr float CHEST_MENU_DELAY = 2.0f;  ///< game seconds from the chest's drop to its menu
    static constexpr float CHEST_HEIGHT = 0.6f;      ///< world units above the ground the chest lands
    static constexpr float HOME_DELAY = 0.1f;        ///< game seconds from the home button to the load
    static constexpr int SPAWN_X_MIN = -3;           ///< world x of the leftmost placement
    static constexpr int SPAWN_X_MAX = 2;            ///< world x of the rightmost placement
    static constexpr int REINFORCE_DRAW = 70;        ///< a draw in [1, 100] up to this offers reinforcements
    static constexpr int REINFORCE_BELOW = 12;       ///< fewer survivors than this always get an offer
    static constexpr const char* SCENE_NAME = "InfinitiGameScene";

    /// Where a run stands.
    enum class eRunState { CHOOSING, FIGHTING, WON, LOST };

    platform::Ref<TheCommanderCtrl> mEnemyCommander;
    platform::Ref<TheCommanderCtrl> mPlayerCommander;
    platform::Ref<platform::ui::Text> mHPBonus;
    platform::Ref<platform::ui::Text> mAtkBonus;
    platform::Ref<platform::ui::Text> mDefBonus;
    platform::Ref<platform::ui::Text> mAtkSpdBonus;
    platform::Ref<platform::ui::Text> mAtkRangeBonus;
    platform::Ref<platform::ui::Text> mLvlTxt;           ///< "Level " and the level
    platform::Ref<platform::ui::Text> mBattlTxt;         ///< "Battle: " and the level
    platform::Ref<platform::GameObject> mGameplayUI;     ///< formation/attack bar and speed slider
    platform::Ref<platform::GameObject> mBottomLayer;    ///< child 0 attack, child i formation i − 1
    platform::Ref<platform::GameObject> mEnemyTroopTxt;  ///< "Enemy Troops: " and the wave's size
    platform::Ref<platform::GameObject> mSpawnEnemyPos;  ///< where enemy troops appear
    platform::Ref<platform::GameObject> mVictoryMenu;    ///< carries InfinitiVictoryMenu
    platform::Ref<platform::GameObject> mFailMenu;       ///< the defeat screen
    platform::Ref<platform::GameObject> mPauseMenu;      ///< the pause screen
    platform::Ref<platform::GameObject> mChestMenu;      ///< carries InfinitiBattleChestMenu
    platform::Ref<platform::GameObject> mRandomTroopPanel;
    platform::Ref<platform::GameObject> mBattleBtn;  ///< starts a level
    platform::Ref<PlayerTroopMng> mPlayerTroopMng;   ///< the roster; owns the level number
    platform::Ref<platform::Component> mSoundMng;    ///< the effects player on "SoundPlayer"
    int mNumOfEnemy = 0;                             ///< troops per group; a wave is twice this
    platform::Ref<platform::ui::Slider> mSpdSlider;  ///< attack-speed boost, 0..100
    int mTapSpd = 8;                                 ///< slider units a tap adds
    int mTotalTimeReduction = 5;                     ///< seconds the full slider takes to drain
    float mBoostSliderDownSpd = 0.0f;                ///< slider units drained per game second
    std::vector<int> mListEnemyRank_1;               ///< enemy troop ids by rank, filled at start
    std::vector<int> mListEnemyRank_2;
    std::vector<int> mListEnemyRank_3;
    std::vector<std::string> mListChestPref;        ///< chest templates by kind 0, 1, 2
    int mChestType = 0;                             ///< 0 normal, 1 rare, 2 epic
    platform::Ref<platform::GameObject> mChest;     ///< the dropped chest, or none
    int mCoinReward = 0;                            ///< coins earned in the current level
    platform::Ref<platform::ui::Text> mHegistTxt;   ///< defeat screen: the best level
    platform::Ref<platform::ui::Text> mCurrentTxt;  ///< defeat screen: this level
    platform::Ref<platform::GameObject> mLoadingScreen;
    platform::Ref<platform::ui::Slider> mLoadingSlider;
    platform::Ref<platform::ui::Text> FPS;  ///< frames per second

    static void Describe(platform::FieldSet<InfinitiGameMng>& f);

    // Bound to the scene's controls.
    void StarGame();
    void PlayerActiveDefend(int id);
    void ActiveAtack();
    void OnPauseGame();
    void OnContinueGame();
    void SetNextLvl();
    void ReStartInfinitiBattle();
    void LoadMainGameSence();

    // Called by units, the roster and the chest menu.
    void OnTroopDie(float x, float y, float z, int type) override;
    void OnChestMenuExit();

    void GameEnded(bool isPlayerWin);
    void DoSetNextLevel();

    int GetLevel() const;
    eRunState GetRunState() const { return mRunState; }
    /// The wave's troops placed so far in this level.
    int GetEnemiesPlaced() const { return mEnemiesPlaced; }
    /// The whole wave of this level is on the field.
    bool IsWavePlaced() const { return mWavePlaced; }
    /// Coins and gems handed to the level-won screen by the latest victory.
    int GetLastCoins() const { return mLastCoins; }
    int GetLastGems() const { return mLastGems; }
    /// The attack-speed slider's value, 0..100.
    int GetSpeedValue() const;
    /// Adds a tap's gain to the slider at once, as a tap on the field does in the next frame.
    void TapSpeed();
    /// Moves a run that is choosing to `level`, its wave sized as a next level's is: screenshots and
    /// benchmarks look at late levels without playing the ones before.
    void StartRunAt(int level);

    void Start() override;
    void Update() override;

  private:
    void FillRankLists();
    void BindButtons();
    void ResetBonusTexts();
    commandBar::BonusTexts BonusPanel() const;
    void ShowFormationBar();
    void HighlightBar(int child) const;
    void ShowEnemyCount() const;
    void SetLevelTexts() const;
    platform::Routine GenerateEnemy();
    void PlaceEnemy(const infiniteRules::EnemyPick& pick);
    infiniteRules::EnemyPick Pick();
    int CountUnits(const char* tag) const;
    void OnEnemyRemoved(platform::Vector3 at);
    void DropChest(platform::Vector3 at);
    void OpenChestMenu();
    void EndLevel(bool isPlayerWin);
    void PlayVictoryOfSide(int side) const;
    void DestroyUnits() const;
    void StopWave();
    void UpdateSpeedSlider();
    void PlaySound(int sound) const;
    void AbortToHome(const std::string& reason);
    platform::Routine LoadMainGame();

    eRunState mRunState = eRunState::CHOOSING;
    platform::RoutineId mWave = 0;     ///< the running wave routine, 0 when none
    platform::RoutineId mLoading = 0;  ///< the running load of the main scene, 0 when none
    int mEnemiesPlaced = 0;
    bool mWavePlaced = false;
    bool mHomeRequested = false;
    int mLastCoins = 0;
    int mLastGems = 0;
    float mDrainCarry = 0.0f;  ///< slider units of drain not yet taken (below one unit)
};
