// Particle effects' play state and audio sources' calls to the audio output.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Document.h"
#include "platform/core/World.h"
#include "platform/fx/AudioSource.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/fx/RegisterFx.h"
#include "support/HeadlessWorld.h"

namespace {

using platform::AudioSource;
using platform::AudioSourceId;
using platform::GameObject;
using platform::ParticleEffect;

/// Writes every call as one line: "Play boom 0.5 loop", "Stop", ...; knows the length of "horn".
class RecordingSink : public platform::AudioSink {
  public:
    // The source id is dropped, so calls from several sources would mix in one list. Tests that
    // compare the list therefore use a single source.
    void Play(AudioSourceId, std::string_view clip, float volume, bool loop) override {
        calls.push_back("Play " + std::string(clip) + " " + Number(volume) + (loop ? " loop" : ""));
    }
    void PlayOneShot(AudioSourceId, std::string_view clip, float volume) override {
        calls.push_back("PlayOneShot " + std::string(clip) + " " + Number(volume));
    }
    void Stop(AudioSourceId) override { calls.push_back("Stop"); }
    void Pause(AudioSourceId) override { calls.push_back("Pause"); }
    void UnPause(AudioSourceId) override { calls.push_back("UnPause"); }
    void SetVolume(AudioSourceId, float volume) override { calls.push_back("SetVolume " + Number(volume)); }
    // Any clip but "horn" reports 0, which a source takes as an unknown length: it then counts as
    // playing until it is stopped.
    float ClipLength(std::string_view clip) const override { return clip == "horn" ? 1.0f : 0.0f; }

    std::vector<std::string> calls;

  private:
    static std::string Number(float v) {
        std::string s = std::to_string(v);
        // std::to_string writes six decimals, so 0.5 arrives as "0.500000" and is cut to "0.5".
        // The decimal point stops the trimming, so the zero of a whole number such as 10 is kept.
        s.erase(s.find_last_not_of('0') + 1);
        // A whole number is left with a bare point: "1.000000" becomes "1." above and "1" here.
        if (s.back() == '.') s.pop_back();
        return s;
    }
};

class FxTest : public testing::Test {
  protected:
    void SetUp() override { platform::AudioOutput::Set(&sink); }
    // TearDown runs before the fixture's members are destroyed, so the global output is reset
    // while sink still exists and the next test does not inherit it.
    void TearDown() override { platform::AudioOutput::Set(nullptr); }

    RecordingSink sink;  // outlives the world, whose end still silences its sources
    testsupport::HeadlessWorld headless;
    // Members are initialised in the order of declaration, so this reference has to stay below
    // headless.
    platform::World& world = headless.world();
};

TEST_F(FxTest, AnEffectPlaysForItsDurationStopsAndClears) {
    // The component types are registered before Instantiate meets the "type" names in the
    // document. Other tests register into the same global registry, so a repeated registration has
    // to be accepted.
    platform::RegisterFxComponents(platform::ComponentRegistry::Global());
    const nlohmann::json doc = {
        {"name", "Explosion"},
        {"components",
         {{{"type", "ParticleEffect"}, {"mKind", "explosion"}, {"mColor", "#E0892B"}, {"mDuration", 0.5}}}}};
    std::string error;
    GameObject* object = platform::document::Instantiate(world, doc, nullptr, &error);
    // ASSERT leaves the test on a null object, so the dereference below is not reached and the
    // loader's error text is shown.
    ASSERT_NE(object, nullptr) << error;
    ParticleEffect& effect = *object->GetComponent<ParticleEffect>();
    EXPECT_EQ(effect.Kind(), "explosion");
    EXPECT_EQ(effect.GetColor(), platform::Color::FromHex(0xE0892B));
    EXPECT_FALSE(effect.IsPlaying()) << "it waits to be played";

    effect.Play();
    // 15 frames of 1/60 s make 0.25 s, half of the 0.5 s duration.
    headless.StepFrames(15);
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_NEAR(effect.SecondsSincePlay(), 0.25f, 1e-4f);
    // 45 frames in total make 0.75 s. The effect ended by itself at 0.5 s, which leaves 0.25 s
    // since the stop. It still counts as alive then, and only Clear ends that.
    headless.StepFrames(30);
    EXPECT_FALSE(effect.IsPlaying()) << "it ends after its duration";
    EXPECT_TRUE(effect.IsAlive());
    EXPECT_NEAR(effect.SecondsSinceStop(), 0.25f, 1e-4f);

    effect.Clear();
    EXPECT_FALSE(effect.IsAlive());
}

TEST_F(FxTest, AStormStrikesItsPulsesEvenlyTheLastAtTheEndOfItsDuration) {
    platform::RegisterFxComponents(platform::ComponentRegistry::Global());
    const nlohmann::json doc = {
        {"name", "Storm"},
        {"components",
         {{{"type", "ParticleEffect"}, {"mKind", "lightning"}, {"mDuration", 2.0}, {"mPulses", 4}}}}};
    std::string error;
    GameObject* object = platform::document::Instantiate(world, doc, nullptr, &error);
    ASSERT_NE(object, nullptr) << error;
    ParticleEffect& storm = *object->GetComponent<ParticleEffect>();
    EXPECT_EQ(storm.Pulses(), 4);
    // 2.0 s divided by 4 pulses gives 0.5 s. Each strike falls at the end of its interval, so the
    // first does not come with Play but half a second later.
    EXPECT_FLOAT_EQ(storm.PulseSeconds(), 0.5f);
    EXPECT_EQ(storm.PulsesLanded(), 0) << "not played yet";
    storm.Play();
    // Frames of 1/60 s: the strikes come on the frames at 0.5, 1.0, 1.5 and 2.0 s.
    const std::pair<int, int> table[] = {{29, 0}, {1, 1}, {29, 1}, {1, 2}, {60, 4}, {120, 4}};
    int frames = 0;
    // The steps add up to 29, 30, 59, 60, 120 and 240 frames. One frame before a strike the count
    // is still the old one, and the strike due at the very end, frame 120, is counted. The last
    // 120 frames show that the count stays at 4 after the effect has ended.
    for (const auto& [step, landed] : table) {
        headless.StepFrames(step);
        frames += step;
        EXPECT_EQ(storm.PulsesLanded(), landed) << "after " << frames << " frames";
    }
    storm.Play();
    EXPECT_EQ(storm.PulsesLanded(), 0) << "a new play starts the count again";
    storm.Clear();
    EXPECT_EQ(storm.PulsesLanded(), 0);
}

// The component is added in code without any document values, so this checks the defaults. With
// one pulse the interval equals the whole duration.
TEST_F(FxTest, AnEffectWithoutPulsesStrikesOnce) {
    GameObject& object = world.CreateObject("Spark");
    ParticleEffect& spark = object.AddComponent<ParticleEffect>();
    EXPECT_EQ(spark.Pulses(), 1);
    EXPECT_FLOAT_EQ(spark.PulseSeconds(), spark.Duration());
}

TEST_F(FxTest, ALoopingEffectPlaysUntilStoppedAndFreezesWithGameTime) {
    GameObject& dragon = world.CreateObject("Breath");
    ParticleEffect& breath = dragon.AddComponent<ParticleEffect>();
    breath.SetLoop(true);
    breath.Play();
    headless.StepFrames(10);

    // At time scale 0 the world still steps its frames, but the effect's clock stands still, so 30
    // frames add nothing to the seconds since Play.
    world.GetTime().SetTimeScale(0.0f);
    const float before = breath.SecondsSincePlay();
    headless.StepFrames(30);
    EXPECT_FLOAT_EQ(breath.SecondsSincePlay(), before);
    world.GetTime().SetTimeScale(1.0f);
    // With the 10 frames before the freeze this makes 130 frames, about 2.17 s of game time.
    headless.StepFrames(120);
    EXPECT_TRUE(breath.IsPlaying()) << "well past its one-second duration";

    breath.Stop();
    EXPECT_FALSE(breath.IsPlaying());
    EXPECT_TRUE(breath.IsAlive()) << "what was emitted fades out";
    breath.Play();
    // The effect is played again first so that there is something to clear. Unlike Stop, which
    // leaves it alive, deactivation ends it at once, without a frame being stepped.
    dragon.SetActive(false);
    EXPECT_FALSE(breath.IsAlive()) << "deactivating clears it";
}

TEST_F(FxTest, ASourceReportsEveryPlaybackCallToTheSink) {
    AudioSource& source = world.CreateObject("BattleAudioPlayer").AddComponent<AudioSource>();
    source.SetClip("battle");
    // Volume and loop set before Play are not reported by themselves: the expected list begins
    // with the Play line, which carries both values.
    source.SetVolume(0.5f);
    source.SetLoop(true);
    source.Play();
    // A one-shot's volume is multiplied by the source's own: 0.5 * 0.5 gives the 0.25 in the list.
    source.PlayOneShot("arrow", 0.5f);
    source.Pause();
    source.UnPause();
    // Volumes are limited to 1, so 1.7 is reported as "SetVolume 1". It is reported at once
    // because the source is playing.
    source.SetVolume(1.7f);
    source.SetClip("menu");  // switching clips stops the old one
    source.SetLoop(false);
    source.Play();
    source.Stop();
    source.Stop();  // nothing left to stop

    EXPECT_EQ(sink.calls,
              (std::vector<std::string>{"Play battle 0.5 loop", "PlayOneShot arrow 0.25", "Pause", "UnPause",
                                        "SetVolume 1", "Stop", "Play menu 1", "Stop"}));
    EXPECT_FLOAT_EQ(source.Volume(), 1.0f);
}

TEST_F(FxTest, IsPlayingFollowsTheClipLengthAndLeavesPausesOut) {
    AudioSource& source = world.CreateObject("SoundPlayer").AddComponent<AudioSource>();
    source.SetClip("horn");  // one second long
    source.Play();
    // Only unpaused frames count toward the one second of "horn": 30 before the pause and 29 after
    // it make 59/60 s, still playing. Two more make 61/60 s. The 60 paused frames would otherwise
    // have ended the sound. Checking at 59 and 61 frames keeps rounding at exactly 60 from
    // deciding the result.
    headless.StepFrames(30);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    headless.StepFrames(60);
    source.UnPause();
    headless.StepFrames(29);
    EXPECT_TRUE(source.IsPlaying());
    headless.StepFrames(2);
    EXPECT_FALSE(source.IsPlaying()) << "one second of sound has been played";

    source.SetClip("music");  // length unknown to the output: plays until stopped
    source.Play();
    headless.StepFrames(600);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(FxTest, APlayOnAwakeSourcePlaysWhenEnabledAndFallsSilentWhenDisabled) {
    platform::RegisterFxComponents(platform::ComponentRegistry::Global());
    const nlohmann::json doc = {{"name", "BgMusicPlayer"},
                                {"components",
                                 {{{"type", "AudioSource"},
                                   {"mClip", "menu"},
                                   {"mVolume", 0.8},
                                   {"mLoop", true},
                                   {"mPlayOnAwake", true}}}}};
    std::string error;
    GameObject* object = platform::document::Instantiate(world, doc, nullptr, &error);
    ASSERT_NE(object, nullptr) << error;
    // The expected list has two pairs: loading the object plays and deactivating it stops, then
    // activating it plays again and destroying it stops.
    object->SetActive(false);
    object->SetActive(true);
    world.Destroy(*object);
    // The calls are compared after one more frame, so the last Stop may come either from Destroy
    // itself or from the next step.
    headless.StepFrames(1);

    EXPECT_EQ(sink.calls,
              (std::vector<std::string>{"Play menu 0.8 loop", "Stop", "Play menu 0.8 loop", "Stop"}));
}

// This uses plain TEST instead of the fixture, so no sink is installed. The play state must then
// come from the source itself: it is still playing after 5 frames and ends with Stop.
TEST(FxSilentTest, WithoutABackendSourcesPlaySilently) {
    testsupport::HeadlessWorld headless;
    AudioSource& source = headless.world().CreateObject("Unit").AddComponent<AudioSource>();
    source.SetClip("swing");
    source.Play();
    source.PlayOneShot("hit");
    headless.StepFrames(5);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
