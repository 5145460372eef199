// The game's sounds, made in code: a table of effects and two music loops as 16-bit mono PCM.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform::audio {

inline constexpr int SAMPLE_RATE = 44100;  ///< samples per second of every sound

/// Mono 16-bit samples at SAMPLE_RATE.
struct Pcm {
    std::vector<std::int16_t> samples;

    float Seconds() const { return static_cast<float>(samples.size()) / static_cast<float>(SAMPLE_RATE); }
    bool Empty() const { return samples.empty(); }
};

/// The effect every unknown clip name falls back to.
inline constexpr std::string_view FALLBACK_EFFECT = "click";
inline constexpr std::string_view MENU_MUSIC = "music_menu";
inline constexpr std::string_view BATTLE_MUSIC = "music_battle";

/// Every effect name the table knows ("sword_hit", "arrow_release", "die_orc", "coin", ...).
std::span<const std::string_view> EffectNames();
/// The two music loops: MENU_MUSIC and BATTLE_MUSIC.
std::span<const std::string_view> MusicNames();
bool IsEffect(std::string_view name);
bool IsMusic(std::string_view name);

/// The effect's samples; an unknown name gives the fallback click. The same name always gives the
/// same samples.
Pcm SynthesizeEffect(std::string_view name);
/// A music loop whose end joins its start; an unknown name gives nothing.
Pcm SynthesizeMusic(std::string_view name);

/// The samples as a WAV file in memory (RIFF, PCM 16-bit mono).
std::vector<std::uint8_t> ToWav(const Pcm& pcm);

}  // namespace platform::audio
