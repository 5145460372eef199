// A sound source on an object: playback state and the calls it makes to the audio output.
#include "platform/fx/AudioSource.h"

#include <algorithm>

#include "platform/core/World.h"

namespace platform {

// Turns play, pause and stop requests into sink calls and keeps its own record of elapsed time,
// since the sink reports back only a clip's length. The time played is mPlayedBefore plus the
// stretch since mResumedAt; Play, Pause and UnPause keep that pair in step, and IsPlaying compares
// the sum with the clip length.
void AudioSource::Describe(FieldSet<AudioSource>& f) {
    f.Field("mClip", &AudioSource::mClip)
        .Field("mVolume", &AudioSource::mVolume)
        .Field("mLoop", &AudioSource::mLoop)
        .Field("mPlayOnAwake", &AudioSource::mPlayOnAwake);
}

AudioSource::AudioSource() : mId(AudioOutput::NextSourceId()) {}

void AudioSource::Awake() {
    mVolume = std::clamp(mVolume, 0.0f, 1.0f);
}

void AudioSource::OnEnable() {
    if (mPlayOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

double AudioSource::Now() const {
    return GetWorld().GetTime().UnscaledNow();
}

float AudioSource::SendVolume() const {
    return std::clamp(mVolume, 0.0f, 1.0f);
}

void AudioSource::Play() {
    if (mClip.empty()) return;
    AudioSink& sink = AudioOutput::Sink();
    sink.Play(mId, mClip, SendVolume(), mLoop);
    mState = State::Playing;
    mSounding = true;
    mVoiceLoops = mLoop;
    mResumedAt = Now();
    mPlayedBefore = 0.0;
    mClipLength = sink.ClipLength(mClip);
}

void AudioSource::PlayOneShot(std::string_view clip, float volumeScale) {
    if (clip.empty()) return;
    // A negative scale counts as 0 and the product is capped at 1: volume 0.8 at scale 2 is sent
    // as 1.
    AudioOutput::Sink().PlayOneShot(mId, clip, std::clamp(mVolume * std::max(0.0f, volumeScale), 0.0f, 1.0f));
    mSounding = true;
}

void AudioSource::Stop() {
    mState = State::Stopped;
    mPlayedBefore = 0.0;
    // One-shots sound without touching mState, so mSounding, not the state, decides whether the
    // sink must be told. A second Stop in a row sends nothing.
    if (!mSounding) return;
    mSounding = false;
    AudioOutput::Sink().Stop(mId);
}

void AudioSource::Pause() {
    if (mState != State::Playing) return;
    // Banks the stretch just ended. Started at 10 s, paused at 14 and resumed at 20, the voice has
    // played 4 + 3 = 7 s at 23.
    mPlayedBefore += Now() - mResumedAt;
    mState = State::Paused;
    AudioOutput::Sink().Pause(mId);
}

void AudioSource::UnPause() {
    if (mState != State::Paused) return;
    mResumedAt = Now();
    mState = State::Playing;
    AudioOutput::Sink().UnPause(mId);
}

float AudioSource::PlaybackSeconds() const {
    switch (mState) {
        case State::Playing:
            return static_cast<float>(mPlayedBefore + (Now() - mResumedAt));
        case State::Paused:
            return static_cast<float>(mPlayedBefore);
        case State::Stopped:
            break;
    }
    return 0.0f;
}

bool AudioSource::IsPlaying() const {
    if (mState != State::Playing) return false;
    // Asks mVoiceLoops, not mLoop, because SetLoop may have changed the setting since Play. mState
    // stays Playing after a clip runs out, so the length test is what reports the end.
    if (mVoiceLoops || mClipLength <= 0.0f) return true;
    return PlaybackSeconds() < mClipLength;
}

void AudioSource::SetClip(std::string clip) {
    if (clip == mClip) return;
    // With the voice stopped, one-shots still sounding are left to finish.
    if (mState != State::Stopped) Stop();
    mClip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    mVolume = std::clamp(volume, 0.0f, 1.0f);
    if (mSounding) AudioOutput::Sink().SetVolume(mId, mVolume);
}

}  // namespace platform
