// Where audio sources send their playback: a sink interface, silent unless a backend is installed.
#pragma once

#include <string_view>

namespace platform {

/// Names one audio source's voice for the sink.
using AudioSourceId = unsigned long long;

/// The playback backend. A source owns one voice for its clip (Play replaces what it played) and may
/// start any number of overlapping one-shots; Stop ends the voice and the one-shots.
class AudioSink {
  public:
    virtual ~AudioSink() = default;
    virtual void Play(AudioSourceId source, std::string_view clip, float volume, bool loop) = 0;
    virtual void PlayOneShot(AudioSourceId source, std::string_view clip, float volume) = 0;
    virtual void Stop(AudioSourceId source) = 0;
    virtual void Pause(AudioSourceId source) = 0;
    virtual void UnPause(AudioSourceId source) = 0;
    virtual void SetVolume(AudioSourceId source, float volume) = 0;
    /// Seconds of a clip, or 0 when unknown; lets a source tell when a clip that does not loop is over.
    virtual float ClipLength(std::string_view clip) const {
        (void)clip;
        return 0.0f;
    }
};

/// The sink every audio source reports to. Until a backend installs itself it is a sink that drops
/// everything, so headless runs are silent.
class AudioOutput {
  public:
    /// Installs a sink (not owned; it must outlive its use); null puts the silent sink back.
    static void Set(AudioSink* sink);
    static AudioSink& Sink();
    /// A fresh id for a new source.
    static AudioSourceId NextSourceId();
    /// The next id is 1 again: a fresh start, with no source alive.
    static void RestartSourceIds();
};

}  // namespace platform
