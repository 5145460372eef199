// The interfaces through which the campaign battle reaches the screens and managers built around it: the
// result popup, the HUD slide-in, the first-battle tutorial and the app root (the sound players and the
// message popup are the shared widgets' WidgetLinks.h).
//
// Each is implemented by the component that plays the role (BattelResultCtrl, GamePlayUICtrl, TutMng,
// GameMng) next to its Component base; the battle finds it on the object
// that carries it with GetComponent<Interface>() and skips the step when there is none, so a battle runs
// headless without any of them.
#pragma once

#include <string>

#include "catalogue/BattleConfig.h"
#include "widgets/WidgetLinks.h"

/// The result popup ("New_BattleResultPopup" under "MainUI", the `BattelResultCtrl`).
class BattleResultView {
  public:
    virtual ~BattleResultView() = default;
    /// (1 for a boss battle else 0, enemies killed, own troops lost).
    virtual void SetDetailInfor(int isBossBattle, int enemyKilled, int troopsLost) = 0;
    /// The battle's reward and the cash bonus of a first victory (0 otherwise).
    virtual void InitReward(const battleConfig::RewardConfig& reward, int cashBonus) = 0;
    virtual void SetStar(int stars) = 0;
    virtual void OnEnter() = 0;
};

/// The HUD panels that slide in when the battle starts (the `GamePlayUICtrl` on "MainUI").
class BattleHudAnimator {
  public:
    virtual ~BattleHudAnimator() = default;
    virtual void OnBattleStart() = 0;
};

/// The first-battle tutorial (object "FistBattleTutorial").
class BattleTutorial {
  public:
    virtual ~BattleTutorial() = default;
    virtual void ForceFinishBattleTut() = 0;
};

/// The app root (object "GameMng"), told when the player leaves a battle for the main menu.
class BattleReturnListener {
  public:
    virtual ~BattleReturnListener() = default;
    virtual void OnBackFromBattle(int battleId) = 0;
};
