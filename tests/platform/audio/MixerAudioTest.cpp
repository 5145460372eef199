// The SDL_mixer output on the dummy driver: every call works without a sound card, unknown clips warn once.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "platform/audio/MixerAudio.h"
#include "platform/fx/AudioSource.h"
#include "support/HeadlessWorld.h"
#include "support/LogGuard.h"

namespace {

using platform::audio::MixerAudio;

/// Runs the test on SDL's dummy driver, as a machine without sound does.
class MixerAudioTest : public testing::Test {
  protected:
    // SDL reads this variable when it picks an audio driver, so it has to be set before a test
    // opens a mixer. The last argument, 1, replaces a value already in the environment.
    void SetUp() override { SDL_setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(MixerAudioTest, OpensSilentlyAndPlaysEffectsAndMusic) {
    MixerAudio audio;
    ASSERT_TRUE(audio.Open());
    EXPECT_EQ(audio.Driver(), "dummy");
    audio.Play(1, "music_battle", 0.8f, true);
    audio.PlayOneShot(2, "sword_hit", 1.0f);
    audio.PlayOneShot(2, "coin", 0.5f);
    audio.Pause(1);
    audio.UnPause(1);
    audio.SetVolume(2, 0.3f);
    // 1.7 and -0.2 lie outside the 0 to 1 range; the two reads below expect them held to its ends,
    // 1.0 and 0.0.
    audio.SetMusicVolume(1.7f);
    audio.SetEffectsVolume(-0.2f);
    EXPECT_EQ(audio.MusicVolume(), 1.0f);
    EXPECT_EQ(audio.EffectsVolume(), 0.0f);
    audio.Stop(1);
    audio.Stop(2);
    EXPECT_GT(audio.ClipLength("music_menu"), 8.0f);
    EXPECT_GT(audio.ClipLength("victory"), 1.0f);
}

TEST_F(MixerAudioTest, UnknownClipPlaysTheClickAndWarnsOnce) {
    MixerAudio audio;
    audio.PlayOneShot(3, "trombone", 1.0f);
    audio.PlayOneShot(3, "trombone", 1.0f);
    const auto& lines = testsupport::LoggedLines();
    // The name was played twice, so a count of 1 shows the second play stayed quiet. The
    // ClipLength calls come after the count and do not affect it.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("'trombone'") != std::string::npos; }),
              1);
    EXPECT_FLOAT_EQ(audio.ClipLength("trombone"), audio.ClipLength("click"));
}

TEST_F(MixerAudioTest, AudioSourcesReachItThroughTheOutput) {
    MixerAudio audio;
    // Set is given the address of a local, so the last line must put nullptr back before `audio`
    // goes out of scope. Keep the checks in between as EXPECT: a failing ASSERT would return early
    // and skip that reset.
    platform::AudioOutput::Set(&audio);
    testsupport::HeadlessWorld h;
    auto& source = h.world().CreateObject("SoundPlayer").AddComponent<platform::AudioSource>();
    source.SetClip("victory");
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    h.StepSeconds(3.0f);
    EXPECT_FALSE(source.IsPlaying()) << "the sink told the source how long the clip is";
    platform::AudioOutput::Set(nullptr);
}

}  // namespace

namespace {

TEST(MixerAudioVoices, ACrowdOfOneShotsIsLimitedPerClipAndTurnedDownTogether) {
    using platform::audio::MixerAudio;
    // The number is how many copies of the clip already sound. One below SAME_CLIP_LIMIT is the
    // last count that lets another in; the limit itself refuses.
    const std::pair<int, bool> admits[] = {{0, true},
                                           {MixerAudio::SAME_CLIP_LIMIT - 1, true},
                                           {MixerAudio::SAME_CLIP_LIMIT, false},
                                           {30, false}};
    for (const auto& [playing, admitted] : admits)
        EXPECT_EQ(MixerAudio::AdmitsOneShot(playing), admitted) << playing;
    EXPECT_FLOAT_EQ(MixerAudio::CrowdGain(0), 1.0f);
    EXPECT_FLOAT_EQ(MixerAudio::CrowdGain(MixerAudio::QUIET_CROWD), 1.0f);
    // However many sound at once, their summed loudness stays about that of the quiet crowd.
    for (const int playing : {8, 16, MixerAudio::CHANNELS}) {
        const float gain = MixerAudio::CrowdGain(playing);
        EXPECT_LT(gain, 1.0f) << playing;
        // Loudness adds up as gain squared times the number of voices, so the gain must be the
        // square root of QUIET_CROWD / playing. Going from 8 to 16 voices therefore lowers it by a
        // factor of about 0.71.
        EXPECT_NEAR(gain * gain * static_cast<float>(playing), static_cast<float>(MixerAudio::QUIET_CROWD),
                    1e-3f);
    }
}

}  // namespace
