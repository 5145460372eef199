// The interfaces through which the battle and its screens reach the shared sound and music players and the
// message popup.
//
// Each is implemented by the widget that plays the role (SoundMng, BgMusicMng, PopupMng) next to its
// Component base; callers find it on the object that carries it with GetComponent<Interface>() and skip
// the step when there is none, so a battle runs headless without any of them.
#pragma once

#include <string>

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
        SOUND_STAR_1 = 7,  ///< the result's first star landing; the next two ring higher
        SOUND_STAR_2 = 8,
        SOUND_STAR_3 = 9,
        SOUND_VICTORY_CHEER = 10,  ///< the winning army's cheer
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

/// The message popup (object "PopupMng").
class MessagePopup {
  public:
    enum ePopupType : int { POPUP_CONFIRM = 0, POPUP_OPTION = 1 };
    virtual ~MessagePopup() = default;
    virtual void ShowPopup(const std::string& infor, int popupType) = 0;
};

/// The sound manager (object "SoundPlayer"): its effects volume, 0..1.
class SoundVolumeSource {
  public:
    virtual ~SoundVolumeSource() = default;
    virtual float GetVolume() = 0;
};
