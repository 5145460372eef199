// The effects player (object "SoundPlayer"): battle horns, boosts, results and the coin and cash sounds.
#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/fx/AudioSource.h"
#include "widgets/WidgetLinks.h"

/// One copy lives for the whole run (a reloaded "MainGame" brings a second one that removes itself).
/// Clips are names of the synthesized sound table; every effect is a one-shot, so several overlap.
class SoundMng : public platform::Component, public SoundVolumeSource, public BattleSoundPlayer {
  public:
    static constexpr const char* VOLUME_KEY = "SoundVolume";

    platform::Ref<platform::AudioSource> mSoundPlayer;  ///< the source on this object that plays the effects
    float mDefaultVolum = 1.0f;                         ///< 0..1, the effects volume
    bool mIsAllowSound = true;                          ///< false silences every effect
    std::string mWinBattle = "victory";                 ///< clip of SOUND_WIN_BATTLE
    std::string mLoseBattle = "defeat";                 ///< clip of SOUND_LOSE_BATTLE
    std::string mDefSound = "horn_def";                 ///< clip of SOUND_DEF_HORN
    std::string mAtkSound = "horn_atk";                 ///< clip of SOUND_ATK_HORN
    std::string mAtkSpd = "boost_atk_speed";            ///< clip of SOUND_ATK_SPD_BOOST
    std::string mAtkSpawnSpd = "boost_spawn";           ///< clip of SOUND_SPAWN_SPD_BOOST
    std::string mtroopUnlock = "troop_unlock";          ///< clip of SOUND_TROOP_UNLOCK
    std::string mGoldCollect = "coin";                  ///< coins collected
    std::string mGemCollect = "gem";                    ///< cash collected
    std::string mUsedGold = "coin_spend";               ///< coins spent
    std::string mUsedGem = "gem_spend";                 ///< cash spent
    std::string mStarLand1 = "star_1";                  ///< clip of SOUND_STAR_1
    std::string mStarLand2 = "star_2";                  ///< clip of SOUND_STAR_2
    std::string mStarLand3 = "star_3";                  ///< clip of SOUND_STAR_3
    std::string mVictoryCheer = "victory_cheer";        ///< clip of SOUND_VICTORY_CHEER

    static void Describe(platform::FieldSet<SoundMng>& f) {
        f.Field("mIsAllowSound", &SoundMng::mIsAllowSound)
            .Field("mWinBattle", &SoundMng::mWinBattle)
            .Field("mLoseBattle", &SoundMng::mLoseBattle)
            .Field("mDefSound", &SoundMng::mDefSound)
            .Field("mAtkSound", &SoundMng::mAtkSound)
            .Field("mAtkSpd", &SoundMng::mAtkSpd)
            .Field("mAtkSpawnSpd", &SoundMng::mAtkSpawnSpd)
            .Field("mtroopUnlock", &SoundMng::mtroopUnlock)
            .Field("mGoldCollect", &SoundMng::mGoldCollect)
            .Field("mGemCollect", &SoundMng::mGemCollect)
            .Field("mUsedGold", &SoundMng::mUsedGold)
            .Field("mUsedGem", &SoundMng::mUsedGem)
            .Field("mStarLand1", &SoundMng::mStarLand1)
            .Field("mStarLand2", &SoundMng::mStarLand2)
            .Field("mStarLand3", &SoundMng::mStarLand3)
            .Field("mVictoryCheer", &SoundMng::mVictoryCheer);
    }

    /// The copy that runs; null before the first one is created.
    static SoundMng* Instance();

    void PlaySound(eSoundDef id);
    void PlaySound(int sound) override { PlaySound(static_cast<eSoundDef>(sound)); }
    /// Item 1 (cash) sounds the gem, anything else the coin.
    void PlayCollectSound(int item);
    void PlayUsingItem(int item);
    /// Clamped to 0..1 and applied at once; stored only by SaveSetting.
    void SetVolum(float volume);
    float GetVolume() override { return mDefaultVolum; }
    void SaveSetting();

    bool IsDuplicate() const { return mIsDuplicate; }

    void Awake() override;

  private:
    void PlayOnce(const std::string& clip);

    bool mIsDuplicate = false;  ///< a later copy, destroying itself
};
