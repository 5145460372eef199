// The interfaces through which the campaign battle reaches the screens and managers built around it: the
// sound and music players, the result popup, the HUD slide-in, the message popup, the first-battle tutorial
// and the app root.
//
// Each is implemented by the component that plays the role (SoundMng, BgMusicMng, BattelResultCtrl,
// GamePlayUICtrl, PopupMng, TutMng, GameMng) next to its Component base; the battle finds it on the object
// that carries it with GetComponent<Interface>() and skips the step when there is none, so a battle runs
// headless without any of them.
#pragma once

#include <string>

#include "catalogue/BattleConfig.h"

/// The sound-effects player (object "SoundPlayer").
class BattleSoundPlayer {
  public:
    /// `eSoundDef` of the sound manager.
    enum eSoundDef : int {
        SOUND_WIN_BATTLE = 0,
        SOUND_LOSE_BATTLE = 1,
        SOUND_DEF_HORN = 2,
        SOUND_ATK_HORN = 3,
        SOUND_ATK_SPD_BOOST = 4,
        SOUND_SPAWN_SPD_BOOST = 5,
        SOUND_TROOP_UNLOCK = 6,
    };
    virtual ~BattleSoundPlayer() = default;
    virtual void PlaySound(int sound) = 0;
};

/// The music player (object "BgMusicPlayer").
class BattleMusicPlayer {
  public:
    virtual ~BattleMusicPlayer() = default;
    /// Battle music when true, menu music when false, from the start.
    virtual void PlayBattleSound(bool isBattleSound) = 0;
    virtual void ResumseSound() = 0;
};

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

/// The message popup (object "PopupMng").
class MessagePopup {
  public:
    enum ePopupType : int { POPUP_CONFIRM = 0, POPUP_OPTION = 1 };
    virtual ~MessagePopup() = default;
    virtual void ShowPopup(const std::string& infor, int popupType) = 0;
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
