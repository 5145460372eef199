// The player's side of a campaign battle: the battle scene's buttons, formation and attack orders, skills and
// speed boosts, the end of a battle with its stars and reward, restart, next battle and the way home.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleLinks.h"
#include "battle/CharSpawnerLinks.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"
#include "platform/physics/Layers.h"

namespace platform {
struct AsyncOperation;
namespace ui {
class Button;
class Slider;
class Text;
}  // namespace ui
}  // namespace platform

class BoosterItemCtrl;
class CharSpawner;
class CountDownBtnCtrl;
class ITroop;
class InitialTroopList;

namespace BattlefieldComponent {
class BattlefieldMng;
}

/// On the object "GamePlay" of the battle scene; restart and next battle reuse it. Every object it works
/// with is a scene reference; the buttons are bound to its operations when the scene starts.
class GamePlay : public platform::Component, public PlayerFormListener, public BattleBoostSource {
  public:
    static constexpr float COMMAND_TEXT_SECONDS = 1.0f;  ///< game seconds a floating command text stays
    static constexpr float COMMAND_TEXT_GAP = 12.0f;     ///< canvas units between stacked command texts
    static constexpr float MAGE_RAY_LENGTH = 200.0f;     ///< world units the aiming ray reaches
    static constexpr float MAGE_TARGET_LIFT = 1.14f;     ///< world units above the ground a mage skill lands
    static constexpr int LIGHTNING_DAME = 850;           ///< attack value of each lightning strike
    static constexpr int LIGHTNING_STRIKES = 4;
    static constexpr float LIGHTNING_STEP = 0.5f;  ///< game seconds before each lightning strike
    static constexpr float FROST_DELAY = 0.85f;    ///< game seconds from the cast to the frost
    static constexpr int KNIGHT_EXTRA_TROOPS = 4;  ///< troops each portal adds for the knight's call

    // The battle and its screen.
    platform::Ref<BattlefieldComponent::BattlefieldMng> mBattleMng;  ///< found at start; kept across scenes
    platform::Ref<platform::GameObject> mBattleBtn;                  ///< starts the battle
    platform::Ref<platform::GameObject> mGameplayUI;      ///< in-battle UI, shown while a battle runs
    platform::Ref<platform::GameObject> mMainUI;          ///< parent of the floating command texts
    platform::Ref<platform::GameObject> mBottomLayer;     ///< child 0 attack, child i formation i − 1
    platform::Ref<platform::GameObject> mDefendFormMenu;  ///< the formation menu panel
    platform::Ref<platform::ui::Text> mHPBonus;
    platform::Ref<platform::ui::Text> mAtkBonus;
    platform::Ref<platform::ui::Text> mDefBonus;
    platform::Ref<platform::ui::Text> mAtkSpdBonus;
    platform::Ref<platform::ui::Text> mAtkRangeBonus;
    platform::Ref<platform::GameObject> mCmdAtk;         ///< template of the floating attack (and boost) text
    platform::Ref<platform::GameObject> mCmdAssemble;    ///< template of the floating formation text
    platform::Ref<platform::ui::Text> mLevelTxt;         ///< "Lvl " and the battle number
    platform::Ref<platform::ui::Text> mFpsTxt;           ///< frames per second
    platform::Ref<platform::GameObject> mListObstacles;  ///< one child per obstacle set
    platform::Ref<platform::GameObject> mBattleResultPopup;  ///< the result popup (a BattleResultView)
    platform::Ref<platform::GameObject> mGPUICtrl;           ///< the HUD slide-in (a BattleHudAnimator)
    platform::Ref<platform::GameObject> mLoadingScreen;
    platform::Ref<platform::ui::Slider> mLoadingSlider;
    platform::Ref<platform::ui::Text> mLoadingText;
    platform::Ref<platform::ui::Button> TutorialStep1;  ///< opens portal 0's troop menu in the first battle
    platform::Ref<platform::ui::Button> TutorialStep2;  ///< gives portal 0 troop 0 in the first battle
    platform::Ref<platform::Component> mSoundMng;       ///< the effects player on "SoundPlayer"
    platform::Ref<BoosterItemCtrl> mBattleBoost;        ///< booster chosen for this battle, or none
    int mCurrentBtlStar = 1;                            ///< stars of the latest victory in this scene
    int X_RewardValue = 1;           ///< reward multiplier; 2 after the result popup's video
    int mGameSessionRewardCash = 0;  ///< cash bonus of the latest first victory, paid by the claim

    // Skills and speed boosts.
    platform::Ref<CountDownBtnCtrl> mRightPanelBtn_01;    ///< spawn-speed boost
    platform::Ref<CountDownBtnCtrl> mRightPanelBtn_02;    ///< attack-speed boost
    platform::Ref<platform::GameObject> mKnightSkill_01;  ///< child 0 is its cooldown button
    platform::Ref<platform::GameObject> mKnightSkill_02;
    platform::Ref<platform::GameObject> mMageSkillLighning;
    platform::Ref<platform::GameObject> mMageSkillFrozen;
    platform::Ref<platform::GameObject> mTroopSpdSkill;     ///< its child "LockPanel" covers it while locked
    platform::Ref<platform::GameObject> mSkillTargetObj;    ///< aiming marker under the finger
    float mScaleWidth = 1.0f;                               ///< 1080 / screen width in pixels
    int mMageSkillChoosen = 0;                              ///< 0 none, 1 lightning, 2 frost being aimed
    platform::Ref<platform::GameObject> mMageLightningVFX;  ///< carries a VFXRangeTest: the damage radius
    platform::Ref<platform::GameObject> mMageFrozenVFX;
    platform::LayerMask mGroundLayer;  ///< what the aiming ray may hit
    platform::LayerMask mEnemyLayer;   ///< the enemy units' layers
    bool mIsActiveAtkSpd = false;      ///< the attack-speed boost is running

    // The initial troops.
    platform::Ref<InitialTroopList> listInitialTroop;            ///< the troops to choose from
    platform::Ref<platform::GameObject> InitialTroopLayer;       ///< the initial-troop panel
    platform::Ref<platform::GameObject> CurrentInitialTroopImg;  ///< picture of the chosen troop
    platform::Ref<platform::GameObject> newTroopWarning;         ///< a troop has cards but is locked

    static void Describe(platform::FieldSet<GamePlay>& f);

    // Bound to buttons.
    void StartBattle();
    void ActiveDefend(int formId);
    void ActiveAtack();
    void ShowDefendForm();
    void HidenDefendForm();
    void PauseGame();
    void ResumeGame();
    void RestartBattle();
    void BackToHome();

    // Called from the other battle pieces.
    void OnGameEnded(bool isVictory);
    void NextBattle();
    void OnPlayerClaimReward();
    void PlayerDeactiveForm() override;
    void SetupFunctionForTut(CharSpawner* portal);
    void OnSoundSettingChange(float volume);
    void SetBooster(BoosterItemCtrl* booster);
    BoosterItemCtrl* GetBooster() const;
    void PlayerActiveForm(int formId);
    void SetBonusText(platform::ui::Text* text, float value, bool percent);
    void PlayerActiveSkill(int buttonIndex) { (void)buttonIndex; }
    void TurnOnObstacle();
    bool IsNewTroopAvailable() const;

    // The initial troops.
    void InitInitialTroop();
    void OnInitialTroopSelected(const ITroop& troop);

    // Skills and speed boosts.
    void ActiveSpawnSpd();
    void ActiveATKSPDBoot();
    void DeactiveAtkSpd();
    void OnUseKnightSkill(int id);
    void OnChooseMageSkill(int id);
    void OnUseMageSkill(float x, float y, float z);
    /// The mage's skill picked up to aim (1 lightning, 2 frost), or 0 when an aim was taken back.
    platform::Event<int> onMageSkillAimed;
    /// The aimed skill let go at this ground point (world units).
    platform::Event<platform::Vector3> onMageSkillUsed;
    platform::Routine OnMageLighningDealDame();
    platform::Routine OnMageFrozenDealDame();
    void UnlockTroopSpdSkill();
    /// The mage skill being aimed is released at a window point: cancelled over its own button, cast where
    /// the camera's ray meets the ground.
    void ReleaseMageSkill(platform::Vector2 screenPoint);

    // BattleBoostSource.
    BoosterItemCtrl* GetBattleBoost() const override { return GetBooster(); }
    bool IsActiveAtkSpd() const override { return mIsActiveAtkSpd; }

    /// Stars for a victory with these losses and kills.
    static int StarsFor(int troopsLost, int enemyKilled);
    /// The floating command text is shown for a while under the battle UI; one shown while others are
    /// still up goes below them, so two orders at once stay readable.
    void ShowCommandText(const platform::Ref<platform::GameObject>& templ, const std::string& text);

    void Start() override;
    void Update() override;

  private:
    void PlayerDeactiveFormTexts();
    /// "Lvl " and the number of the battle the scene is on, from the scene's start.
    void ShowBattleNumber();
    void ListenToInitialTroops(bool listen);
    void ShowInitialTroopPicture(const std::string& spritePath);
    void BindButtons();
    void ShowSkillsOfHero();
    void ShowFormationBar();
    void HighlightBar(int child);
    void LogFirstReach(int battleId);
    void RecordVictory(int battleId);
    void AimMageSkill();
    CountDownBtnCtrl* SkillButton(const platform::Ref<platform::GameObject>& group) const;
    platform::GameObject* MageEffect() const;
    void PlayEffects(platform::GameObject& effect);
    void PlaySound(int sound) const;
    platform::Routine LoadMainGame();

    platform::RoutineId mLoading = 0;
    struct CommandText {
        platform::Ref<platform::GameObject> object;
        int slot = 0;  ///< rows below the template's place
    };
    std::vector<CommandText> mCommandTexts;  ///< floating texts shown lately, some perhaps gone
};
