// A sound source on an object: its clip, volume and looping, played through the audio output.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/fx/AudioOutput.h"

namespace platform {

/// Plays its clip on one voice and any number of overlapping one-shots. Sound runs on real time: it
/// goes on through a paused game. Disabling or destroying the source silences it.
class AudioSource : public Component {
  public:
    static void Describe(FieldSet<AudioSource>& f);

    AudioSource();

    /// Plays the clip from its start, replacing what the voice played (also when paused); nothing
    /// without a clip.
    void Play();
    /// Plays a clip once over whatever else sounds, at the source's volume × `volumeScale`.
    void PlayOneShot(std::string_view clip, float volumeScale = 1.0f);
    /// Ends the voice and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    /// The voice is playing (not paused) and its clip, unless it loops, has not run out. A clip whose
    /// length the output does not know plays until stopped.
    bool IsPlaying() const;
    bool IsPaused() const { return mState == State::Paused; }
    /// Seconds of the current clip played so far, pauses left out.
    float PlaybackSeconds() const;

    const std::string& Clip() const { return mClip; }
    /// Switching to another clip stops what plays; the new clip starts with the next Play.
    void SetClip(std::string clip);
    float Volume() const { return mVolume; }
    /// Clamped to 0..1 and applied at once, also to what is playing.
    void SetVolume(float volume);
    bool Loop() const { return mLoop; }
    /// Takes effect at the next Play.
    void SetLoop(bool loop) { mLoop = loop; }
    bool PlayOnAwake() const { return mPlayOnAwake; }
    AudioSourceId Id() const { return mId; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    enum class State { Stopped, Playing, Paused };

    double Now() const;
    float SendVolume() const;

    std::string mClip;          ///< name of the clip in the sound table
    float mVolume = 1.0f;       ///< 0..1
    bool mLoop = false;         ///< the clip starts over when it ends
    bool mPlayOnAwake = false;  ///< plays the clip whenever the source becomes enabled

    AudioSourceId mId;
    State mState = State::Stopped;
    bool mSounding = false;      ///< something was started since the last Stop
    bool mVoiceLoops = false;    ///< the voice's clip was started looping
    double mResumedAt = 0.0;     ///< real seconds of the world when the voice last started or resumed
    double mPlayedBefore = 0.0;  ///< seconds played before the last pause
    float mClipLength = 0.0f;    ///< seconds of the playing clip, 0 when unknown
};

}  // namespace platform
