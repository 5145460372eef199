// The effects player: plays the table's clips once each at the effects volume.
#include "widgets/SoundMng.h"

#include "platform/core/SceneInstance.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/io/Preferences.h"

namespace {

// Turns sound ids and item numbers into one-shot clips on a single audio source. Awake claims the
// place of the running copy, finds or adds the source, then loads the stored volume. The play
// methods only choose a clip; PlayOnce decides whether it is heard. This accessor holds the shared
// reference that Awake claims and Instance reads.
platform::Ref<SoundMng>& CurrentSoundMng() {
    static platform::Ref<SoundMng> current;
    return current;
}

}  // namespace

SoundMng* SoundMng::Instance() {
    return CurrentSoundMng().Get();
}

void SoundMng::Awake() {
    // A copy that loses the claim leaves before it adds a source or reads the volume; the flag
    // keeps its PlayOnce silent.
    if (!ClaimSceneInstance(CurrentSoundMng(), *this)) {
        mIsDuplicate = true;
        return;
    }
    auto* source = GetGameObject().GetComponent<platform::AudioSource>();
    mSoundPlayer.Reset(source ? source : &GetGameObject().AddComponent<platform::AudioSource>());
    // Must follow the assignment of mSoundPlayer: SetVolum skips an empty source, so the level
    // would reach the field only. With nothing stored, the volume is 1.
    SetVolum(platform::Preferences::GetFloat(VOLUME_KEY, 1.0f));
}

void SoundMng::PlaySound(eSoundDef id) {
    // There is no default case: the int overload casts whatever it is given, and an id such as 42
    // matches nothing and plays nothing.
    switch (id) {
        case SOUND_WIN_BATTLE:
            PlayOnce(mWinBattle);
            break;
        case SOUND_LOSE_BATTLE:
            PlayOnce(mLoseBattle);
            break;
        case SOUND_DEF_HORN:
            PlayOnce(mDefSound);
            break;
        case SOUND_ATK_HORN:
            PlayOnce(mAtkSound);
            break;
        case SOUND_ATK_SPD_BOOST:
            PlayOnce(mAtkSpd);
            break;
        case SOUND_SPAWN_SPD_BOOST:
            PlayOnce(mAtkSpawnSpd);
            break;
        case SOUND_TROOP_UNLOCK:
            PlayOnce(mtroopUnlock);
            break;
        case SOUND_STAR_1:
            PlayOnce(mStarLand1);
            break;
        case SOUND_STAR_2:
            PlayOnce(mStarLand2);
            break;
        case SOUND_STAR_3:
            PlayOnce(mStarLand3);
            break;
        case SOUND_VICTORY_CHEER:
            PlayOnce(mVictoryCheer);
            break;
    }
}

void SoundMng::PlayCollectSound(int item) {
    PlayOnce(item == 1 ? mGemCollect : mGoldCollect);
}

void SoundMng::PlayUsingItem(int item) {
    PlayOnce(item == 1 ? mUsedGem : mUsedGold);
}

void SoundMng::SetVolum(float volume) {
    // For example, 1.5 becomes 1, and -0.2 becomes 0, which PlayOnce treats as muted.
    mDefaultVolum = std::clamp(volume, 0.0f, 1.0f);
    if (platform::AudioSource* source = mSoundPlayer.Get()) source->SetVolume(mDefaultVolum);
}

void SoundMng::SaveSetting() {
    platform::Preferences::SetFloat(VOLUME_KEY, mDefaultVolum);
}

void SoundMng::PlayOnce(const std::string& clip) {
    // A muted player starts nothing at all, rather than playing silently.
    if (mIsDuplicate || !mIsAllowSound || mDefaultVolum <= 0.0f || clip.empty()) return;
    if (platform::AudioSource* source = mSoundPlayer.Get()) source->PlayOneShot(clip);
}
