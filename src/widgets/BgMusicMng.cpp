// The music player: one looping clip at a time at the music volume.
#include "widgets/BgMusicMng.h"

#include "platform/core/SceneInstance.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/io/Preferences.h"

namespace {

// Plays music on one audio source, swapping its clip between the menu and the battle tune at a
// volume read from the preferences. Awake claims the single running copy and finds or makes the
// source; Start then applies the stored volume and begins the menu music. A copy that loses the
// claim gets no source, so its later calls change nothing audible.
platform::Ref<BgMusicMng>& CurrentBgMusicMng() {
    static platform::Ref<BgMusicMng> current;
    return current;
}

}  // namespace

BgMusicMng* BgMusicMng::Instance() {
    return CurrentBgMusicMng().Get();
}

void BgMusicMng::Awake() {
    if (!ClaimSceneInstance(CurrentBgMusicMng(), *this)) {
        mIsDuplicate = true;
        return;
    }
    if (auto* source = GetGameObject().GetComponent<platform::AudioSource>()) {
        mSoundPlayer.Reset(source);
    } else {
        // A player built without a source gets one that loops, as music does.
        auto& made = GetGameObject().AddComponent<platform::AudioSource>();
        made.SetLoop(true);
        mSoundPlayer.Reset(&made);
    }
}

void BgMusicMng::Start() {
    if (mIsDuplicate) return;
    SetVolum(platform::Preferences::GetFloat(VOLUME_KEY, 1.0f));
    PlayBattleSound(false);
}

void BgMusicMng::PlayBattleSound(bool isBattleSound) {
    platform::AudioSource* source = mSoundPlayer.Get();
    if (mIsDuplicate || !source) return;
    source->Stop();
    source->SetClip(isBattleSound ? mBgBattleSound : mBgSound);
    source->Play();
}

void BgMusicMng::PauseSound() {
    if (platform::AudioSource* source = mSoundPlayer.Get()) source->Pause();
}

void BgMusicMng::ResumseSound() {
    platform::AudioSource* source = mSoundPlayer.Get();
    if (mIsDuplicate || !source) return;
    // A paused clip goes on from where it stopped. One already playing is left alone, since Play
    // here would be a needless restart.
    if (source->IsPaused()) {
        source->UnPause();
    } else if (!source->IsPlaying()) {
        source->Play();
    }
}

void BgMusicMng::SetVolum(float volume) {
    // 1.4 is kept as 1.0 and -0.2 as 0.0, so SaveSetting stores the clamped value, not the one
    // asked for.
    mDefaultVolum = std::clamp(volume, 0.0f, 1.0f);
    if (platform::AudioSource* source = mSoundPlayer.Get()) source->SetVolume(mDefaultVolum);
}

void BgMusicMng::SaveSetting() {
    platform::Preferences::SetFloat(VOLUME_KEY, mDefaultVolum);
}
