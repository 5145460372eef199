// The main menu of "MainGame" ("MainCanVas"/"MainMenu"): the battle strip, currencies, reward path bar,
// badges and the buttons that open every other screen.
#pragma once

#include "features/FeatureLinks.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
// Selectable.h names RectTransform in field codecs without including it.
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shell/MenuMng.h"

class IdleChestCtrl;
class MenuUIComponet;

/// The strip of battle icons is built once per run (the menu persists across battles) and only shows
/// progress: every icon ignores taps, and battles start from the fight button or the battle grid.
class MainMenu : public platform::Component, public MenuScreen, public GameFeatures::MainMenuPort {
  public:
    static constexpr float STRIP_ORIGIN_X = 700.0f;   ///< canvas units: strip x when battle 0 is current
    static constexpr float STRIP_ICON_STEP = 140.0f;  ///< canvas units from one battle icon to the next
    static constexpr int STRIP_FIXED_UP_TO = 4;       ///< the strip keeps its place up to this battle
    static constexpr platform::Color WON_COLOR{155.0f / 255.0f, 209.0f / 255.0f, 1.0f, 1.0f};
    static constexpr platform::Color CURRENT_COLOR{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    static constexpr platform::Color OTHER_COLOR{1.0f, 0.0f, 0.0f, 1.0f};

    platform::Ref<platform::GameObject> mWorldObj;            ///< the 3D world; holds "Idle_Chest"
    platform::Ref<platform::GameObject> mStagesMenu;          ///< the battle grid screen
    platform::Ref<platform::GameObject> mListBattleContent;   ///< icon of battle n is child n − 1
    platform::Ref<platform::GameObject> mBattleIconTemplate;  ///< one battle icon
    platform::Ref<platform::GameObject> mListBattleObj;       ///< the scrolling strip
    platform::Ref<platform::GameObject> mRewardpPathMenu;
    platform::Ref<platform::GameObject> mDailyMissionMenu;
    platform::Ref<platform::GameObject> mRouletteMenu;
    platform::Ref<platform::GameObject> mSettingMenu;
    platform::Ref<platform::GameObject> mIdleReward;
    platform::Ref<platform::GameObject> mInfinitiBattlePopup;
    platform::Ref<platform::GameObject> mInforPopup;       ///< the battle information popup (GameLevelInfor)
    platform::Ref<platform::GameObject> mNewPlayerReward;  ///< the seven-day gift screen
    platform::Ref<platform::ui::Image> mBossSprite;        ///< its sprite marks boss battles on the strip
    platform::Ref<platform::ui::Slider> mRewardPathSlider;
    platform::Ref<platform::ui::Text> mRewardPathProcessTxt;
    platform::Ref<platform::ui::Text> mCoinTxt;
    platform::Ref<platform::ui::Text> mCashTxt;
    platform::Ref<platform::GameObject> mTroopUpdateAlarm;  ///< badge on the troops button
    platform::Ref<platform::GameObject> mFormUpdateAlarm;   ///< badge on the formation button
    platform::Ref<platform::GameObject> _TutUnlockTroop;    ///< hint pointing at the troops button
    platform::Ref<platform::ui::Button> _TutUnlockTroopBtn;
    platform::Ref<platform::ui::Text> _levelInBattleBtn;  ///< label of the fight button
    platform::Ref<platform::GameObject> _cardMenu;
    int mChangedBtlId = -1;  ///< the battle the player last came back from

    static void Describe(platform::FieldSet<MainMenu>& f);

    // Bound to buttons.
    /// The current campaign battle; once the campaign is complete, the offer to replay one instead.
    void FightBattle();
    /// Says the campaign is complete and opens the battle list, where any battle can be replayed.
    void OfferReplay();
    void OnRouletteBtnClick();
    void OnDailyMissionBtnClick();
    void OpenRewardPassMenu();
    void OpenSettingMenu();
    void OnOpenInfinitiBattlepopup();
    void OnOpenIdleReward() override;
    void OpenCardMenu();
    void OpenLeaderBoard();
    void OpenNewPlayerReward();
    void OpenStagesMenu(bool isOpen);
    void ShowLevelInfor(int levelId);
    void CheckTut();

    // Called by the other screens and the app root.
    void BackToMainMenu() override;
    void UpdateBattleInfor(int battleId);
    void SetLevelTxt();
    void UpdateUI();
    void UpdateRewardPathUI();
    bool IsTroopUpdateAviable() const;
    bool IsFormUpdateAviable() const;
    void CheatCoin();
    void CheatStars();

    void OnEnter() override;
    void OnExit() override;

    void Start() override;

  private:
    void InitBattleList();
    void BindButtons();
    void PlaceStrip(int currentBattle);
    /// Opens a full-screen overlay through its screen contract, then leaves; none is skipped.
    void OpenOverlay(platform::GameObject* overlay);
    /// Opens a popup over the main menu, which stays; none is skipped.
    static void OpenPopup(platform::GameObject* popup);
    MenuUIComponet* ScreenPart() const;
    platform::GameObject* IconOf(int battleId) const;
    void OnTutUnlockTroopClick();
    /// The chest "Idle_Chest" in the world; null when the world has none.
    IdleChestCtrl* IdleChest() const;
    /// Opens the chest, which brings up the idle reward; the popup alone without a chest.
    void OpenIdleChest();

    platform::Event<>::Id mTutClick = 0;  ///< the hint's click handler; 0 until it is added
};
