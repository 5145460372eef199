// The sound output on SDL_mixer.
#include "platform/audio/MixerAudio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/Synth.h"
#include "platform/io/Log.h"

namespace platform::audio {
namespace {

// Plays synthesized clips through SDL_mixer, with effects on mixer channels and music on the
// single music stream. Play and PlayOneShot resolve the clip name, then StartChunk or StartMusic
// fetches the sound from Load, which synthesizes it at first use and caches it. mChannels records
// which source started what on each channel, so that later calls can find a source's sounds again.
// An entry outlives its sound until the channel is reused or cleared, so counting what is audible
// also needs Mix_Playing.
constexpr int CHUNK_BYTES = 1024;

bool OpenMixer() {
    return Mix_OpenAudio(SAMPLE_RATE, AUDIO_S16SYS, 2, CHUNK_BYTES) == 0;
}

}  // namespace

MixerAudio::MixerAudio() {
    mOpen = OpenDevice();
    if (mOpen) {
        Mix_AllocateChannels(CHANNELS);
        mChannels.assign(CHANNELS, ChannelUse{});
    }
}

MixerAudio::~MixerAudio() {
    // The mixer calls below need an open device. Playback halts before the chunks and music are
    // freed, and the mixer closes before its SDL subsystem quits.
    if (!mOpen) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, sound] : mSounds) {
        if (sound.chunk) Mix_FreeChunk(sound.chunk);
        if (sound.music) Mix_FreeMusic(sound.music);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && OpenMixer()) {
        mDriver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
        return true;
    }
    // Copied at once, because the SDL calls that follow may overwrite the error text.
    const std::string reason = Mix_GetError();
    // Balances the init when the subsystem started but the mixer did not open; the driver variable
    // is only read at the next init.
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // No sound device: the dummy driver keeps every call working, and the game plays silent.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && OpenMixer()) {
        log::Info("no sound device (" + reason + "); playing silent");
        mDriver = "dummy";
        return true;
    }
    log::Warn("no audio at all (" + std::string(Mix_GetError()) + "); playing silent");
    return false;
}

int MixerAudio::ToMixerVolume(float volume) const {
    // Maps 0..1 to the mixer's 0..128, rounding to nearest: 0.3 gives 38.4, so 38. Out-of-range
    // input is clamped.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

std::string_view MixerAudio::Resolve(std::string_view clip) {
    if (IsEffect(clip) || IsMusic(clip)) return clip;
    // The insert succeeds only for a name not seen before, so each unknown clip is logged once.
    if (mWarned.insert(std::string(clip)).second) {
        log::Warn("no sound named '" + std::string(clip) + "'; playing a click");
    }
    return FALLBACK_EFFECT;
}

const MixerAudio::Sound* MixerAudio::Load(std::string_view clip) {
    if (const auto it = mSounds.find(clip); it != mSounds.end()) return &it->second;
    const bool music = IsMusic(clip);
    const Pcm pcm = music ? SynthesizeMusic(clip) : SynthesizeEffect(clip);
    Sound sound;
    sound.seconds = pcm.Seconds();
    sound.wav = ToWav(pcm);
    if (mOpen) {
        // The RWops reads the WAV bytes in place and music streams from them while playing, so
        // they stay in the Sound. Moving the vector into the map keeps its buffer at the same
        // address.
        SDL_RWops* data = SDL_RWFromConstMem(sound.wav.data(), static_cast<int>(sound.wav.size()));
        if (music) {
            sound.music = Mix_LoadMUS_RW(data, 1);
        } else {
            sound.chunk = Mix_LoadWAV_RW(data, 1);
        }
        if (!sound.chunk && !sound.music)
            log::Warn("cannot load the sound '" + std::string(clip) + "': " + Mix_GetError());
    }
    // A sound that failed to load is cached too, with null handles, so it is not synthesized or
    // logged again. Map nodes do not move, so the returned pointer stays valid and can identify
    // the clip in mChannels.
    return &mSounds.emplace(std::string(clip), std::move(sound)).first->second;
}

float MixerAudio::CrowdGain(int playing) {
    if (playing <= QUIET_CROWD) return 1.0f;
    // Falls with the square root of the crowd: 24 sounds playing give sqrt(6/24) = 0.5.
    return std::sqrt(static_cast<float>(QUIET_CROWD) / static_cast<float>(playing));
}

int MixerAudio::StartChunk(AudioSourceId source, std::string_view clip, float volume, bool loop, bool voice) {
    const Sound* sound = Load(clip);
    if (!sound->chunk) return -1;
    int playing = 0;
    int sameClip = 0;
    for (std::size_t c = 0; c < mChannels.size(); ++c) {
        if (!Mix_Playing(static_cast<int>(c))) continue;
        ++playing;
        if (mChannels[c].sound == sound) ++sameClip;
    }
    float gain = 1.0f;
    // A source's own voice skips both the copy limit and the crowd gain. For one-shots, a fifth
    // copy is dropped while four still sound.
    if (!voice) {
        if (!AdmitsOneShot(sameClip)) return -1;
        gain = CrowdGain(playing);
    }
    // Picks a free channel, or returns -1 when all are busy. The loop count means extra repeats
    // here, so 0 plays once.
    const int channel = Mix_PlayChannel(-1, sound->chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(mChannels.size())) return -1;
    Mix_Volume(channel, ToMixerVolume(volume * gain * mEffectsVolume));
    // The stored volume includes the crowd gain but not the effects volume, so SetEffectsVolume
    // can rescale it later.
    mChannels[static_cast<std::size_t>(channel)] = {source, voice, volume * gain, sound};
    return channel;
}

void MixerAudio::StartMusic(AudioSourceId source, std::string_view clip, float volume, bool loop) {
    const Sound* sound = Load(clip);
    if (!sound->music) return;
    // There is one music stream, so the newest source takes it over, and Stop or Pause from the
    // previous owner no longer touches it.
    mMusicSource = source;
    mMusicSourceVolume = volume;
    Mix_VolumeMusic(ToMixerVolume(volume * mMusicVolume));
    // Unlike Mix_PlayChannel, this counts total plays, so 1 means once.
    Mix_PlayMusic(sound->music, loop ? -1 : 1);
}

void MixerAudio::Play(AudioSourceId source, std::string_view clip, float volume, bool loop) {
    if (!mOpen) return;
    const std::string_view name = Resolve(clip);
    for (std::size_t c = 0; c < mChannels.size(); ++c) {
        // Only the source's previous voice is cut; its one-shots ring out.
        if (mChannels[c].source == source && mChannels[c].voice) {
            Mix_HaltChannel(static_cast<int>(c));
            mChannels[c] = {};
        }
    }
    if (mMusicSource == source) {
        Mix_HaltMusic();
        mMusicSource = 0;
    }
    if (IsMusic(name)) {
        StartMusic(source, name, volume, loop);
    } else {
        StartChunk(source, name, volume, loop, true);
    }
}

void MixerAudio::PlayOneShot(AudioSourceId source, std::string_view clip, float volume) {
    // A silent one-shot is dropped before it can take up a channel or count towards the limits.
    if (!mOpen || volume <= 0.0f) return;
    const std::string_view name = Resolve(clip);
    if (IsMusic(name)) return;
    StartChunk(source, name, volume, false, false);
}

void MixerAudio::Stop(AudioSourceId source) {
    if (!mOpen) return;
    for (std::size_t c = 0; c < mChannels.size(); ++c) {
        // Unlike Play and Pause, this also ends the source's one-shots.
        if (mChannels[c].source == source) {
            Mix_HaltChannel(static_cast<int>(c));
            mChannels[c] = {};
        }
    }
    if (mMusicSource == source) {
        Mix_HaltMusic();
        mMusicSource = 0;
    }
}

void MixerAudio::Pause(AudioSourceId source) {
    if (!mOpen) return;
    for (std::size_t c = 0; c < mChannels.size(); ++c) {
        if (mChannels[c].source == source && mChannels[c].voice) Mix_Pause(static_cast<int>(c));
    }
    if (mMusicSource == source) Mix_PauseMusic();
}

void MixerAudio::UnPause(AudioSourceId source) {
    if (!mOpen) return;
    for (std::size_t c = 0; c < mChannels.size(); ++c) {
        if (mChannels[c].source == source && mChannels[c].voice) Mix_Resume(static_cast<int>(c));
    }
    if (mMusicSource == source) Mix_ResumeMusic();
}

void MixerAudio::SetVolume(AudioSourceId source, float volume) {
    if (!mOpen) return;
    for (std::size_t c = 0; c < mChannels.size(); ++c) {
        if (mChannels[c].source != source) continue;
        mChannels[c].volume = volume;
        Mix_Volume(static_cast<int>(c), ToMixerVolume(volume * mEffectsVolume));
    }
    if (mMusicSource == source) {
        mMusicSourceVolume = volume;
        Mix_VolumeMusic(ToMixerVolume(volume * mMusicVolume));
    }
}

void MixerAudio::SetEffectsVolume(float volume) {
    // Kept even with no device open, so the getter still reports the setting.
    mEffectsVolume = std::clamp(volume, 0.0f, 1.0f);
    if (!mOpen) return;
    for (std::size_t c = 0; c < mChannels.size(); ++c) {
        if (mChannels[c].source != 0)
            Mix_Volume(static_cast<int>(c), ToMixerVolume(mChannels[c].volume * mEffectsVolume));
    }
}

void MixerAudio::SetMusicVolume(float volume) {
    mMusicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (mOpen && mMusicSource != 0) Mix_VolumeMusic(ToMixerVolume(mMusicSourceVolume * mMusicVolume));
}

float MixerAudio::ClipLength(std::string_view clip) const {
    // Being const, this cannot fill the cache: until Load has stored the clip, each call
    // synthesizes it again just to measure it.
    if (const auto it = mSounds.find(clip); it != mSounds.end()) return it->second.seconds;
    if (IsMusic(clip)) return SynthesizeMusic(clip).Seconds();
    // An unknown name gets the length of the fallback effect, which is what Play would sound for
    // it.
    return IsEffect(clip) ? SynthesizeEffect(clip).Seconds() : SynthesizeEffect(FALLBACK_EFFECT).Seconds();
}

}  // namespace platform::audio
