// The music player (object "BgMusicPlayer"): the menu loop and the battle loop.
#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/fx/AudioSource.h"
#include "widgets/WidgetLinks.h"

/// One copy lives for the whole run, so the music goes on through scene loads.
class BgMusicMng : public platform::Component, public BattleMusicPlayer {
  public:
    static constexpr const char* VOLUME_KEY = "MusicVolum";

    platform::Ref<platform::AudioSource> mSoundPlayer;  ///< the source on this object that plays the music
    float mDefaultVolum = 1.0f;                         ///< 0..1, the music volume
    std::string mBgSound = "music_menu";                ///< menu music
    std::string mBgBattleSound = "music_battle";        ///< battle music

    static void Describe(platform::FieldSet<BgMusicMng>& f) {
        f.Field("mBgSound", &BgMusicMng::mBgSound).Field("mBgBattleSound", &BgMusicMng::mBgBattleSound);
    }

    /// The copy that runs; null before the first one is created.
    static BgMusicMng* Instance();

    /// Battle music when true, menu music when false, from its start.
    void PlayBattleSound(bool isBattleSound) override;
    void PauseSound();
    void ResumseSound() override;
    /// Clamped to 0..1 and applied at once; stored only by SaveSetting.
    void SetVolum(float volume);
    float GetVolume() const { return mDefaultVolum; }
    void SaveSetting();

    bool IsDuplicate() const { return mIsDuplicate; }

    void Awake() override;
    void Start() override;

  private:
    bool mIsDuplicate = false;  ///< a later copy, destroying itself
};
