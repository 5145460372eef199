// The main menu of "MainGame" ("MainCanVas"/"MainMenu"): the battle strip, currencies, reward path bar,
// badges and the buttons that open every other screen.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shell/MenuMng.h"

class MainMenu : public platform::Component, public MenuScreen {
  public:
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
    platform::Ref<platform::GameObject> mInforPopup;  ///< the battle information popup (GameLevelInfor)
    platform::Ref<platform::ui::Image> mBossSprite;   ///< its sprite marks boss battles on the strip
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
    void FightBattle();
    void OnRouletteBtnClick();
    void OnDailyMissionBtnClick();
    void OpenRewardPassMenu();
    void OpenSettingMenu();
    void OnOpenInfinitiBattlepopup();
    void OnOpenIdleReward();
    void OpenCardMenu();
    void OpenLeaderBoard();
    void OpenStagesMenu(bool isOpen);
    void ShowLevelInfor(int levelId);
    void CheckTut();

    // Called by the other screens and the app root.
    void BackToMainMenu();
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
};
