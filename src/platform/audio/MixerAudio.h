// The sound output on SDL_mixer: the synthesized effects and music loops behind the engine's audio
// sources, with the effects and music volumes. With no sound device it plays silent.
#pragma once

#include <SDL2/SDL_mixer.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/fx/AudioOutput.h"

namespace platform::audio {

class MixerAudio : public AudioSink {
  public:
    static constexpr int CHANNELS = 32;  ///< effects that can sound at once
    /// One-shots of one clip that may sound together: a clash of sixty units is a few blows, not sixty.
    static constexpr int SAME_CLIP_LIMIT = 4;
    /// Sounds playing at once below which nothing is turned down.
    static constexpr int QUIET_CROWD = 6;

    /// Whether another one-shot of a clip starts while `sameClipPlaying` of it still sound.
    static bool AdmitsOneShot(int sameClipPlaying) { return sameClipPlaying < SAME_CLIP_LIMIT; }
    /// The share of its volume a new one-shot gets with `playing` sounds already going: a crowd of
    /// sounds is turned down together so their sum does not clip.
    static float CrowdGain(int playing);

    /// Opens the sound device, else SDL's dummy driver (silent); never fails.
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    /// True when some driver opened (the dummy one counts); false plays nothing at all.
    bool Open() const { return mOpen; }
    /// The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...), empty when none.
    const std::string& Driver() const { return mDriver; }

    /// 0..1 multipliers on top of every source's own volume.
    void SetEffectsVolume(float volume);
    void SetMusicVolume(float volume);
    float EffectsVolume() const { return mEffectsVolume; }
    float MusicVolume() const { return mMusicVolume; }

    void Play(AudioSourceId source, std::string_view clip, float volume, bool loop) override;
    void PlayOneShot(AudioSourceId source, std::string_view clip, float volume) override;
    void Stop(AudioSourceId source) override;
    void Pause(AudioSourceId source) override;
    void UnPause(AudioSourceId source) override;
    void SetVolume(AudioSourceId source, float volume) override;
    float ClipLength(std::string_view clip) const override;

  private:
    struct Sound {
        std::vector<std::uint8_t> wav;
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
        float seconds = 0.0f;
    };
    struct ChannelUse {
        AudioSourceId source = 0;
        bool voice = false;           ///< the source's own voice rather than a one-shot
        float volume = 1.0f;          ///< the source's volume when it started
        const void* sound = nullptr;  ///< the clip it plays, to count copies of one clip
    };

    bool OpenDevice();
    const Sound* Load(std::string_view clip);
    std::string_view Resolve(std::string_view clip);
    int StartChunk(AudioSourceId source, std::string_view clip, float volume, bool loop, bool voice);
    void StartMusic(AudioSourceId source, std::string_view clip, float volume, bool loop);
    int ToMixerVolume(float volume) const;

    bool mOpen = false;
    std::string mDriver;
    float mEffectsVolume = 1.0f;
    float mMusicVolume = 1.0f;
    std::map<std::string, Sound, std::less<>> mSounds;
    std::set<std::string, std::less<>> mWarned;
    std::vector<ChannelUse> mChannels;
    AudioSourceId mMusicSource = 0;  ///< the source whose voice is the music, 0 for none
    float mMusicSourceVolume = 1.0f;
};

}  // namespace platform::audio
