// The effects and music players: clips by sound id, the volume guard and the preference volumes, one copy.
#include <gtest/gtest.h>

#include "platform/fx/AudioSource.h"
#include "shell/ShellFixture.h"
#include "widgets/BgMusicMng.h"
#include "widgets/SoundMng.h"

namespace shelltest {
namespace {

// Runs the sound effects player and the music player in a test world and checks them through the
// audio calls recorded in sink, the players' own getters and fields, and the stored preferences.
// Effects are judged by the list of one-shot clips, music by the last recorded call. A player is
// usable as soon as its component is added, but the menu music and the removal of a second copy
// are checked only after world.Step(). Tests that measure a later phase clear sink.calls first.
class SoundMngTest : public ShellTest {
  protected:
    // Each call makes a new object with the same name, so calling it twice in a test gives the
    // second copy that the duplicate test needs.
    SoundMng& MakeSoundPlayer() { return world.CreateObject("SoundPlayer").AddComponent<SoundMng>(); }
    BgMusicMng& MakeMusicPlayer() { return world.CreateObject("BgMusicPlayer").AddComponent<BgMusicMng>(); }
};

TEST_F(SoundMngTest, PlaysTheClipOfEachSoundIdAsOverlappingOneShots) {
    SoundMng& sound = MakeSoundPlayer();
    struct Case {
        SoundMng::eSoundDef id;
        const char* clip;
    };
    const Case cases[] = {{SoundMng::SOUND_WIN_BATTLE, "victory"},
                          {SoundMng::SOUND_LOSE_BATTLE, "defeat"},
                          {SoundMng::SOUND_DEF_HORN, "horn_def"},
                          {SoundMng::SOUND_ATK_HORN, "horn_atk"},
                          {SoundMng::SOUND_ATK_SPD_BOOST, "boost_atk_speed"},
                          {SoundMng::SOUND_SPAWN_SPD_BOOST, "boost_spawn"},
                          {SoundMng::SOUND_TROOP_UNLOCK, "troop_unlock"},
                          {SoundMng::SOUND_STAR_1, "star_1"},
                          {SoundMng::SOUND_STAR_2, "star_2"},
                          {SoundMng::SOUND_STAR_3, "star_3"},
                          {SoundMng::SOUND_VICTORY_CHEER, "victory_cheer"}};
    std::vector<std::string> expected;
    // The expected list grows in the same order as the calls, so the comparison checks order and
    // count as well as clip names.
    for (const Case& c : cases) {
        sound.PlaySound(c.id);
        expected.push_back(c.clip);
    }
    // The value 42 is not in the table and adds nothing to expected, so any clip played for it
    // would fail the comparison as an extra entry.
    sound.PlaySound(static_cast<SoundMng::eSoundDef>(42));
    EXPECT_EQ(sink.OneShots(), expected);

    sink.calls.clear();
    // Of the values tried, 1 gives the gem clip, while 0 and 8 both give coin.
    sound.PlayCollectSound(1);
    sound.PlayCollectSound(0);
    sound.PlayCollectSound(8);
    sound.PlayUsingItem(1);
    sound.PlayUsingItem(0);
    EXPECT_EQ(sink.OneShots(), (std::vector<std::string>{"gem", "coin", "coin", "gem_spend", "coin_spend"}));
}

TEST_F(SoundMngTest, SilencedOrMutedPlaysNothingAtAll) {
    SoundMng& sound = MakeSoundPlayer();
    sound.SetVolum(0.0f);
    sound.PlaySound(SoundMng::SOUND_ATK_HORN);
    sound.PlayCollectSound(0);
    // The volume goes back up before the flag is cleared, so the silence that follows can come
    // only from mIsAllowSound.
    sound.SetVolum(0.5f);
    sound.mIsAllowSound = false;
    sound.PlaySound(SoundMng::SOUND_ATK_HORN);
    EXPECT_TRUE(sink.OneShots().empty());
}

TEST_F(SoundMngTest, VolumesClampAndComeFromTheSavedPreferences) {
    EXPECT_FLOAT_EQ(MakeSoundPlayer().GetVolume(), 1.0f);  // first start
    // No step has run yet, so Instance() has to be set by the time AddComponent returns.
    SoundMng& sound = *SoundMng::Instance();
    sound.SetVolum(1.7f);
    EXPECT_FLOAT_EQ(sound.GetVolume(), 1.0f);
    EXPECT_FLOAT_EQ(sound.mSoundPlayer->Volume(), 1.0f);
    sound.SetVolum(-0.2f);
    EXPECT_FLOAT_EQ(sound.GetVolume(), 0.0f);
    EXPECT_FALSE(platform::Preferences::HasKey("SoundVolume"));  // stored only when asked
    sound.SetVolum(0.25f);
    sound.SaveSetting();
    EXPECT_FLOAT_EQ(platform::Preferences::GetFloat("SoundVolume"), 0.25f);

    // Stored before the music player exists, so that 0.4 is there to be read when it starts.
    platform::Preferences::SetFloat("MusicVolum", 0.4f);
    BgMusicMng& music = MakeMusicPlayer();
    world.Step();
    EXPECT_FLOAT_EQ(music.GetVolume(), 0.4f);
    EXPECT_FLOAT_EQ(music.mSoundPlayer->Volume(), 0.4f);
    // Clamping comes before saving: 3.0 is stored as 1.0.
    music.SetVolum(3.0f);
    music.SaveSetting();
    EXPECT_FLOAT_EQ(platform::Preferences::GetFloat("MusicVolum"), 1.0f);

    // Units read the effects volume through the battle's link.
    auto* source = sound.GetGameObject().GetComponent<SoundVolumeSource>();
    ASSERT_NE(source, nullptr);
    // Still 0.25 after the music went to 1.0, since the two volumes are independent.
    EXPECT_FLOAT_EQ(source->GetVolume(), 0.25f);
}

TEST_F(SoundMngTest, SavedEffectsVolumeAppliesAtTheNextStart) {
    // A stored 0 must not be taken for a missing value, which would give 1.0.
    platform::Preferences::SetFloat("SoundVolume", 0.0f);
    SoundMng& sound = MakeSoundPlayer();
    EXPECT_FLOAT_EQ(sound.GetVolume(), 0.0f);
    sound.PlaySound(SoundMng::SOUND_WIN_BATTLE);
    EXPECT_TRUE(sink.OneShots().empty());
}

TEST_F(SoundMngTest, MusicStartsOnTheMenuLoopAndSwitchesForBattles) {
    BgMusicMng& music = MakeMusicPlayer();
    world.Step();
    // Calling back() on an empty container is undefined, so the test stops here if nothing was
    // played.
    ASSERT_FALSE(sink.calls.empty());
    EXPECT_EQ(sink.calls.back(), "Play music_menu 1.00 loop");
    EXPECT_TRUE(music.mSoundPlayer->Loop());

    BattleMusicPlayer* link = music.GetGameObject().GetComponent<BattleMusicPlayer>();
    ASSERT_NE(link, nullptr);
    // The link sits on the player's own object and passes the call on: true picks the battle loop,
    // false the menu loop.
    link->PlayBattleSound(true);
    EXPECT_EQ(sink.calls.back(), "Play music_battle 1.00 loop");
    EXPECT_EQ(music.mSoundPlayer->Clip(), "music_battle");

    music.PauseSound();
    EXPECT_EQ(sink.calls.back(), "Pause");
    // Resuming has to end in UnPause; a fresh Play would start the track from the beginning.
    music.ResumseSound();
    EXPECT_EQ(sink.calls.back(), "UnPause");

    music.PlayBattleSound(false);
    EXPECT_EQ(sink.calls.back(), "Play music_menu 1.00 loop");
}

TEST_F(SoundMngTest, LaterCopiesOfThePlayersRemoveThemselvesAndStaySilent) {
    SoundMng& first = MakeSoundPlayer();
    BgMusicMng& firstMusic = MakeMusicPlayer();
    // Lets the first players start, so their menu music is recorded before the list is cleared.
    world.Step();
    EXPECT_TRUE(world.IsPersistent(first.GetGameObject()));
    EXPECT_TRUE(world.IsPersistent(firstMusic.GetGameObject()));
    sink.calls.clear();

    SoundMng& second = MakeSoundPlayer();
    BgMusicMng& secondMusic = MakeMusicPlayer();
    EXPECT_TRUE(second.IsDuplicate());
    EXPECT_TRUE(secondMusic.IsDuplicate());
    // These references turn false once their objects are gone. The plain references second and
    // secondMusic must not be used after the step below.
    const platform::Ref<GameObject> secondRef(&second.GetGameObject());
    const platform::Ref<GameObject> secondMusicRef(&secondMusic.GetGameObject());
    world.Step();
    EXPECT_FALSE(secondRef);
    EXPECT_FALSE(secondMusicRef);
    EXPECT_EQ(SoundMng::Instance(), &first);
    EXPECT_EQ(BgMusicMng::Instance(), &firstMusic);
    EXPECT_TRUE(sink.calls.empty());  // the menu music did not start over
}

}  // namespace
}  // namespace shelltest
