// Where audio sources send their playback: the installed sink, or a silent one.
#include "platform/fx/AudioOutput.h"

namespace platform {
namespace {

// Hands out one program-wide sink pointer and the source ids. The pointer is never null, because
// Set swaps a null argument for the silent sink, so Sink dereferences it without a check.
class SilentSink : public AudioSink {
  public:
    void Play(AudioSourceId, std::string_view, float, bool) override {}
    void PlayOneShot(AudioSourceId, std::string_view, float) override {}
    void Stop(AudioSourceId) override {}
    void Pause(AudioSourceId) override {}
    void UnPause(AudioSourceId) override {}
    void SetVolume(AudioSourceId, float) override {}
};

SilentSink gSilent;
AudioSink* gSink = &gSilent;
AudioSourceId gLastSourceId = 0;

}  // namespace

void AudioOutput::Set(AudioSink* sink) {
    gSink = sink ? sink : &gSilent;
}

AudioSink& AudioOutput::Sink() {
    return *gSink;
}

// Increments before returning, so the first id is 1, not 0.
AudioSourceId AudioOutput::NextSourceId() {
    return ++gLastSourceId;
}

void AudioOutput::RestartSourceIds() {
    gLastSourceId = 0;
}

}  // namespace platform
