// The synthesized sound table and music loops: every name has sound, the same each time, as WAV.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/audio/Synth.h"

namespace {

using platform::audio::Pcm;

// The absolute value is taken as an int because -32768 becomes 32768, one more than sixteen bits
// can hold. A clip without samples gives 0 and so fails the loudness checks.
int Peak(const Pcm& pcm) {
    int peak = 0;
    for (const std::int16_t s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

TEST(Synth, EveryEffectNameGivesAudibleSoundOfAFewSecondsAtMost) {
    // With an empty table the loop below would check nothing and still pass.
    ASSERT_FALSE(platform::audio::EffectNames().empty());
    for (const std::string_view name : platform::audio::EffectNames()) {
        const Pcm pcm = platform::audio::SynthesizeEffect(name);
        EXPECT_FALSE(pcm.Empty()) << name;
        // Full scale is 32767, so the peak must reach roughly a quarter of it.
        EXPECT_GT(Peak(pcm), 8000) << name;
        EXPECT_LE(pcm.Seconds(), 3.0f) << name;
    }
}

TEST(Synth, TheClipsTheGameNamesAreInTheTable) {
    // The names are spelled out here instead of read from EffectNames, so dropping or renaming one
    // in the table fails this test.
    for (const char* name : {"sword_hit", "arrow_release", "spell_cast", "explosion", "die_human", "die_orc",
                             "coin", "click", "victory", "defeat", "axe_hit", "die_skeleton", "cannon_blast",
                             "victory_cheer", "star_1", "star_2", "star_3"}) {
        EXPECT_TRUE(platform::audio::IsEffect(name)) << name;
    }
}

TEST(Synth, SameNameSameSamplesAndUnknownNamesGiveTheClick) {
    // Whole sample vectors are compared, so any noise in an effect must come out identical on each
    // call.
    EXPECT_EQ(platform::audio::SynthesizeEffect("sword_hit").samples,
              platform::audio::SynthesizeEffect("sword_hit").samples);
    EXPECT_NE(platform::audio::SynthesizeEffect("sword_hit").samples,
              platform::audio::SynthesizeEffect("explosion").samples);
    EXPECT_FALSE(platform::audio::IsEffect("kazoo_solo"));
    EXPECT_EQ(platform::audio::SynthesizeEffect("kazoo_solo").samples,
              platform::audio::SynthesizeEffect(platform::audio::FALLBACK_EFFECT).samples);
}

/// Upward zero crossings per second over the samples from `from` seconds on: the pitch of a plain tone.
float CrossingsPerSecond(const Pcm& pcm, float from, float length) {
    const auto first = static_cast<std::size_t>(from * platform::audio::SAMPLE_RATE);
    const auto last =
        std::min(pcm.samples.size(), first + static_cast<std::size_t>(length * platform::audio::SAMPLE_RATE));
    int crossings = 0;
    // A crossing is a negative sample followed by one at or above zero: -5, 0, 3 counts once,
    // since 0 is not negative. The loop starts at first + 1 because it looks back one sample, and
    // a clip that ends before `from` yields 0.
    for (std::size_t i = first + 1; i < last; ++i) crossings += pcm.samples[i - 1] < 0 && pcm.samples[i] >= 0;
    // The divisor is the length asked for, so a clip that ends inside the window reads lower than
    // its real pitch.
    return static_cast<float>(crossings) / length;
}

TEST(Synth, TheResultsStarsRingHigherOneAfterAnother) {
    // Late in the bell only the strike note is left.
    const float first = CrossingsPerSecond(platform::audio::SynthesizeEffect("star_1"), 0.45f, 0.2f);
    const float second = CrossingsPerSecond(platform::audio::SynthesizeEffect("star_2"), 0.45f, 0.2f);
    const float third = CrossingsPerSecond(platform::audio::SynthesizeEffect("star_3"), 0.45f, 0.2f);
    EXPECT_NEAR(first, 784.0f, 40.0f);  // G5
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
}

TEST(Synth, TheVictoryCheerIsACrowdLongerThanAShout) {
    const Pcm cheer = platform::audio::SynthesizeEffect("victory_cheer");
    EXPECT_GT(cheer.Seconds(), 1.5f);
    // Still loud a second in: the voices overlap rather than sounding one after another.
    int lateSound = 0;
    const auto oneSecond = static_cast<std::size_t>(platform::audio::SAMPLE_RATE);
    // The second bound keeps the scan inside a short clip; one that ends before the one second
    // mark leaves lateSound at 0 and fails.
    for (std::size_t i = oneSecond; i < oneSecond + 4410 && i < cheer.samples.size(); ++i)
        lateSound = std::max(lateSound, std::abs(static_cast<int>(cheer.samples[i])));
    EXPECT_GT(lateSound, 4000);
}

TEST(Synth, TwoMusicLoopsThatJoinWithoutAClick) {
    ASSERT_EQ(platform::audio::MusicNames().size(), 2u);
    for (const std::string_view name : platform::audio::MusicNames()) {
        const Pcm loop = platform::audio::SynthesizeMusic(name);
        EXPECT_GT(loop.Seconds(), 8.0f) << name;
        EXPECT_GT(Peak(loop), 8000) << name;
        // The end runs into the start: the jump there is no bigger than between neighbours inside.
        int largestStep = 0;
        for (std::size_t i = 1; i < loop.samples.size(); ++i) {
            // Sixteen-bit samples are subtracted as int, so even a swing from -32768 to 32767, a
            // step of 65535, does not overflow.
            largestStep = std::max(largestStep, std::abs(loop.samples[i] - loop.samples[i - 1]));
        }
        // On repeat the last sample is followed by the first, so that pair is held to the same
        // bound as any two neighbours.
        EXPECT_LE(std::abs(loop.samples.front() - loop.samples.back()), largestStep) << name;
    }
    EXPECT_TRUE(platform::audio::SynthesizeMusic("polka").Empty());
}

TEST(Synth, WavHeaderDescribesMonoSixteenBitPcm) {
    Pcm pcm;
    pcm.samples = {0, 1000, -1000, 32767};
    const std::vector<std::uint8_t> wav = platform::audio::ToWav(pcm);
    // The header takes 44 bytes and the four samples two bytes each.
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
    EXPECT_EQ(wav[22], 1);  // one channel
    // WAV numbers are stored low byte first, so the rate is put together from byte 24 upwards.
    EXPECT_EQ(wav[24] | (wav[25] << 8) | (wav[26] << 16), platform::audio::SAMPLE_RATE);
    EXPECT_EQ(wav[34], 16);  // bits per sample
    EXPECT_EQ(wav[40], 8);   // data bytes
    // Samples start at byte 44, which puts the second one at 46. 1000 is 0x03E8, stored as E8 then
    // 03; the cast restores the sign for negative samples.
    EXPECT_EQ(static_cast<std::int16_t>(wav[46] | (wav[47] << 8)), 1000);
}

}  // namespace
