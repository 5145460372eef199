// Replays: a battle fought with taps is recorded, plays back headless with the same hashes, and shows an
// edited command as a difference at a named frame; damaged or foreign files are refused with the field
// that is wrong; the folder keeps the newest twenty.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "campaign/BattlefieldMng.h"
#include "campaign/GamePlay.h"
#include "campaign/WatchReplayBtn.h"
#include "infinite/InfinitiGameMng.h"
#include "infinite/PlayerTroopMng.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/io/BuildInfo.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Preferences.h"
#include "platform/io/Random.h"
#include "platform/io/Resources.h"
#include "platform/io/TempFolder.h"
#include "platform/render/RegisterRender.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "profile/PlayerProfile.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayPlayback.h"
#include "replay/ReplayStore.h"
#include "replay/ReplaySystem.h"
#include "shell/RegisterGame.h"
#include "support/HeadlessWorld.h"
#include "support/ProcessRun.h"
#include "support/TestPaths.h"

namespace {

using BattlefieldComponent::BattlefieldMng;
using replay::CommandKind;
using replay::Replay;

/// A new player's data folder with the game's scenes.
class ReplayTest : public testing::Test {
  protected:
    // gtest calls this once, before the first test of the suite. The registry is process-wide, so
    // one registration serves the worlds that the helpers build later; the game scenes can be
    // loaded only after their component types are known to it.
    static void SetUpTestSuite() {
        platform::ComponentRegistry& registry = platform::ComponentRegistry::Global();
        RegisterGameComponents(registry);
        platform::render::RegisterRenderComponents(registry);
    }
    // The old data folder and asset root are read before they are replaced, because TearDown puts
    // them back. The data folder is set with ASSERT: if that fails, gtest skips the test body, so
    // no test writes outside the temporary folder, while TearDown still runs.
    void SetUp() override {
        mOldData = platform::DataFolder::Get();
        mOldAssets = platform::Resources::Root();
        platform::Resources::SetRoot(platform::SourceAssetsDir());
        ASSERT_TRUE(platform::DataFolder::Set(mData.Path()));
        platform::Preferences::Open(mData / "prefs.json");
        // A player past the guides: the taps below are the player's own.
        for (const char* guide : {"FirstOpen", "FirstBattle", "IsDoneIntro", "FirstInfinitiBattle"})
            platform::Preferences::SetInt(guide, 1);
        // The profile is a process-wide instance, so whatever an earlier test left in it would
        // otherwise decide how this battle starts.
        playerProfile::PlayerProfile::Instance() = playerProfile::PlayerProfile{};
        platform::Random::Shared().Seed(7);
    }
    // Undoes SetUp's process-wide changes. An empty saved path means that no data folder was set
    // before, so the setting is cleared instead of being set to an empty path.
    void TearDown() override {
        platform::Preferences::Close();
        playerProfile::PlayerProfile::Instance() = playerProfile::PlayerProfile{};
        platform::Resources::SetRoot(mOldAssets);
        if (mOldData.empty())
            platform::DataFolder::Clear();
        else
            platform::DataFolder::Set(mOldData);
    }

    /// Battle 2 fought by taps on the HUD (battle, then attack, a formation and attack again), recorded
    /// into the data folder; the replay written when it ended.
    Replay FightAndRecord(bool fastSpeed = false) {
        // Declared first so that the early exits below can hand back an unfilled replay. The
        // calling tests check the end frame, the commands or the hashes before they rely on the
        // result.
        Replay recorded;
        testsupport::HeadlessWorld headless;
        platform::World& world = headless.world();
        replay::ReplaySystem& system = world.System<replay::ReplaySystem>();
        // The folder has to be set before the battle ends, because the system writes the replay by
        // itself at that point and the test only asks for the path afterwards.
        system.SetRecordFolder(mData / "replays");
        EXPECT_TRUE(world.Scenes().LoadSceneNow("MainGame"));
        headless.StepFrames(2);
        // The battle is picked between the two scene loads: the manager instance comes with the
        // main scene, and the battle scene loaded next has to find the number already chosen.
        BattlefieldMng::Instance()->SetLevelID(2);
        EXPECT_TRUE(world.Scenes().LoadSceneNow(replay::ReplaySystem::BATTLE_SCENE));
        headless.StepFrames(3);
        auto& router = world.System<platform::ui::InputRouter>();
        // A tap as the window gives one: queued, and taken in the next frame's input step.
        const auto tap = [&](platform::GameObject& button) {
            // The button's rectangle is turned into a screen position, so the tap takes the same
            // route through the input router as a finger would. A rectangle without a screen pivot
            // falls back to the point (0, 0).
            const auto* rect = button.GetComponent<platform::ui::RectTransform>();
            const platform::Vector2 at =
                rect->ScreenPivot(platform::Screen::Size()).value_or(platform::Vector2{});
            // Press and release go into the same frame step, so one tap costs exactly one frame.
            // The frame distances checked by the tests depend on this.
            router.PointerDown(at);
            router.PointerUp(at);
            headless.StepFrames(1);
        };
        auto* gamePlay = platform::FindComponentOn<GamePlay>(world, "GamePlay");
        // ASSERT cannot be used in a function that returns a value, so a missing object is
        // reported with EXPECT and followed by a plain return that avoids the null pointer.
        EXPECT_NE(gamePlay, nullptr);
        if (!gamePlay) return recorded;
        // The speed button, or a frame with no tap in its place, so both battles see the same frames.
        if (fastSpeed)
            tap(*world.Find("MainUI/Button_Speed"));
        else
            headless.StepFrames(1);
        // The first booster of the offer, then the battle button.
        platform::GameObject* offer = world.Find("MainUI/BoosterMenu/BoostList");
        EXPECT_NE(offer, nullptr);
        if (!offer) return recorded;
        tap(offer->GetTransform().GetChild(0)->GetGameObject());
        headless.StepFrames(2);
        tap(*gamePlay->mBattleBtn.Get());
        const auto tapBar = [&](int child) {
            tap(gamePlay->mBottomLayer->GetTransform().GetChild(child)->GetGameObject());
        };
        // The waits are counted in frames, not in wall time, so the taps land on the same frames
        // in each run. At 60 frames a second this one lasts 4 seconds and the next one 5.
        headless.StepFrames(240);
        // Child 1 of the bottom bar orders the formation and child 0 the attack. With the 300
        // frames between them and the frame of the tap, the attack is recorded 301 frames after
        // the formation; the tests that shift commands rely on that gap.
        tapBar(1);
        headless.StepFrames(300);
        tapBar(0);
        // A written file is the sign that the battle is over. The limit stops a battle without an
        // end from hanging the test; the path is then still empty and the failure shows at the
        // read below.
        world.StepUntil([&] { return !system.LastWritten().empty(); }, 300.0f);
        std::string problem;
        EXPECT_TRUE(replay::Read(system.LastWritten(), recorded, problem)) << problem;
        return recorded;
    }

    /// An endless run from the main menu: a roll, the battle button, then a tap on the field every quarter
    /// of a second (the speed slider) until the first level ends; the run's replay as then written.
    Replay FightEndlessAndRecord() {
        Replay recorded;
        playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
        // The endless run starts from the default profile text and not from the blank profile of
        // SetUp. This happens before the world is created, so the scenes find the filled profile
        // from their first frame.
        profile.IniPlayerProfile(
            *platform::Resources::LoadText(playerProfile::PlayerProfile::DEFAULT_PROFILE));
        profile.mInitialDone = true;
        testsupport::HeadlessWorld headless;
        platform::World& world = headless.world();
        replay::ReplaySystem& system = world.System<replay::ReplaySystem>();
        system.SetRecordFolder(mData / "replays");
        EXPECT_TRUE(world.Scenes().LoadSceneNow("MainGame"));
        headless.StepFrames(2);
        EXPECT_TRUE(world.Scenes().LoadSceneNow(replay::ReplaySystem::ENDLESS_SCENE));
        headless.StepFrames(3);
        auto& router = world.System<platform::ui::InputRouter>();
        const auto tapAt = [&](platform::Vector2 at) {
            router.PointerDown(at);
            router.PointerUp(at);
            headless.StepFrames(1);
        };
        const auto tap = [&](platform::GameObject* button) {
            // Inside a lambda ASSERT leaves only the lambda: a missing button is reported and not
            // tapped, and the helper carries on.
            ASSERT_NE(button, nullptr);
            const auto* rect = button->GetComponent<platform::ui::RectTransform>();
            tapAt(rect->ScreenPivot(platform::Screen::Size()).value_or(platform::Vector2{}));
        };
        auto* run = platform::FindComponentOn<InfinitiGameMng>(world, "InfinitiGameMng");
        EXPECT_NE(run, nullptr);
        if (!run || !run->mPlayerTroopMng) return recorded;
        tap(run->mPlayerTroopMng->mRollBtn.Get());
        tap(run->mBattleBtn.Get());
        EXPECT_EQ(run->GetRunState(), InfinitiGameMng::eRunState::FIGHTING);
        // A point in the field as a share of the screen, so it does not depend on the resolution:
        // on a 1080 by 1920 screen it would be (540, 864).
        const platform::Vector2 field{platform::Screen::Size().x * 0.5f, platform::Screen::Size().y * 0.45f};
        // One frame for the tap and 14 more make 15 frames, a quarter of a second at 60 frames a
        // second. The cap of 4000 rounds is 60000 frames, or 1000 seconds, and ends the loop if
        // the run does not leave the fighting state.
        for (int i = 0; i < 4000 && run->GetRunState() == InfinitiGameMng::eRunState::FIGHTING; ++i) {
            tapAt(field);
            headless.StepFrames(14);
        }
        headless.StepFrames(2);
        std::string problem;
        EXPECT_FALSE(system.LastWritten().empty());
        // The run's end screens offer it.
        const std::vector<WatchReplayBtn*> buttons = world.FindObjectsOfType<WatchReplayBtn>(true);
        EXPECT_FALSE(buttons.empty());
        for (const WatchReplayBtn* button : buttons)
            EXPECT_EQ(button->mReplayFile, system.LastWritten().string());
        EXPECT_TRUE(replay::Read(system.LastWritten(), recorded, problem)) << problem;
        return recorded;
    }

    /// Plays a replay in a world of its own; empty when it matched.
    std::string PlayBack(Replay recorded) {
        // The profile left by the recording is wiped, so the playback has to get along with what
        // the replay itself carries.
        playerProfile::PlayerProfile::Instance() = playerProfile::PlayerProfile{};
        platform::Random::Shared().Seed(99);  // the replay brings its own state
        testsupport::HeadlessWorld headless;
        std::string problem;
        // The replay was taken by value and is moved on, so the caller's copy stays usable. A
        // battle that cannot be opened and a playback that differs both give a non-empty text,
        // which is why tests that expect a difference also look for "state hash" in it.
        if (!replay::OpenRecordedBattle(headless.world(), std::move(recorded), problem)) return problem;
        return replay::PlayToTheEnd(headless.world());
    }

    // gtest builds a new fixture object for each test, so replays and preferences of one test are
    // not seen by the next.
    iotest::TempFolder mData;

  private:
    std::filesystem::path mOldData;
    std::filesystem::path mOldAssets;
};

TEST_F(ReplayTest, ARecordedBattlePlaysBackWithTheSameHashes) {
    const Replay recorded = FightAndRecord();
    // Stops here if the helper gave up early, before an unfilled replay is compared with anything.
    ASSERT_GT(recorded.mEndFrame, 0);
    EXPECT_EQ(recorded.mBattle, 2);
    EXPECT_EQ(recorded.mGameVersion, platform::GameVersion());
    // The booster, the battle button, the formation and the attack, in frame order.
    ASSERT_GE(recorded.mCommands.size(), 4u);
    for (const replay::ReplayCommand& c : recorded.mCommands) EXPECT_EQ(c.mKind, CommandKind::CLICK);
    // 240 frames between the battle button and the formation, and the one the tap itself took.
    EXPECT_EQ(recorded.mCommands[2].mFrame - recorded.mCommands[1].mFrame, 241);
    // With a hash every 60 frames, more than ten of them means that the comparison below covers a
    // battle of over ten seconds and not just its opening.
    EXPECT_GT(recorded.mHashes.size(), 10u);

    EXPECT_EQ(PlayBack(recorded), "");
}

TEST_F(ReplayTest, AnEndlessRunIsRecordedWithItsTapsAndPlaysBackTheSame) {
    const Replay recorded = FightEndlessAndRecord();
    ASSERT_GT(recorded.mEndFrame, 0);
    EXPECT_EQ(recorded.mMode, replay::ENDLESS_MODE);
    EXPECT_EQ(recorded.mBattle, 1);
    // Button presses are recorded as clicks and taps on the field as world taps, so counting the
    // latter leaves out the roll and the battle button.
    const auto taps =
        std::count_if(recorded.mCommands.begin(), recorded.mCommands.end(),
                      [](const replay::ReplayCommand& c) { return c.mKind == CommandKind::WORLD_TAP; });
    EXPECT_GT(taps, 10);
    EXPECT_EQ(PlayBack(recorded), "");

    // The taps hurry the player's troops: a playback without them is not the same run.
    Replay untapped = recorded;
    // Command 1 is the battle button, after the roll. Only field taps later than it are removed
    // and the clicks stay, so the run still starts and just lacks the hurrying. The frame is read
    // from the untouched recording, because indices in the copy shift during the erase.
    std::erase_if(untapped.mCommands, [&](const replay::ReplayCommand& c) {
        return c.mKind == CommandKind::WORLD_TAP && c.mFrame > recorded.mCommands[1].mFrame;
    });
    EXPECT_NE(PlayBack(untapped).find("state hash"), std::string::npos);
}

TEST_F(ReplayTest, AnEditedCommandShowsAsADifferenceAtANamedFrame) {
    Replay edited = FightAndRecord();
    ASSERT_GE(edited.mCommands.size(), 3u);
    // The formation is ordered two seconds later than it was.
    const long long editedFrame = edited.mCommands[2].mFrame;
    // The attack lies 301 frames after the formation, so a shift of 120 keeps the commands in
    // ascending order. The playback therefore opens the edited replay and fails on a state hash,
    // not on the order of the commands.
    edited.mCommands[2].mFrame += 120;
    const std::string mismatch = PlayBack(edited);
    ASSERT_NE(mismatch, "");
    // Skips the six characters of "frame " and reads the digits that follow; the conversion stops
    // at the first character that is not a digit.
    const long long frame = std::stoll(mismatch.substr(mismatch.find("frame ") + 6));
    // Up to the original frame of the order both battles get the same commands, so a difference
    // reported earlier would mean that the playback itself is not repeatable.
    EXPECT_GE(frame, editedFrame) << mismatch;
    EXPECT_NE(mismatch.find("state hash"), std::string::npos) << mismatch;
}

TEST_F(ReplayTest, TheFastSpeedPlaysTheSameBattle) {
    const Replay normal = FightAndRecord(false);
    const Replay fast = FightAndRecord(true);
    // Two empty lists would compare equal, so the recording must have hashes before the comparison
    // means anything.
    ASSERT_FALSE(normal.mHashes.empty());
    // A hash entry holds its frame as well as its value, so equality asks for the same states at
    // the same frames, not just the same outcome.
    EXPECT_EQ(fast.mHashes, normal.mHashes);
    EXPECT_EQ(fast.mEndHash, normal.mEndHash);
}

TEST_F(ReplayTest, TheReplayCommandVerifiesRefusesAndNamesTheFrame) {
    const Replay recorded = FightAndRecord();
    ASSERT_GT(recorded.mEndFrame, 0);
    const auto write = [&](const std::string& name, const Replay& r) {
        const std::filesystem::path file = mData / name;
        EXPECT_TRUE(replay::Write(file, r, nullptr));
        return file.string();
    };
    // The quotes keep a path with spaces together as one argument. Error output is merged into the
    // captured text, so a message is found whichever stream the program prints it to.
    const auto run = [](const std::string& file, const std::string& extra) {
        return testsupport::RunShell("'" + std::string(support::IronvaleExe()) + "' --assets '" +
                                     platform::SourceAssetsDir() + "' replay '" + file + "' --verify" +
                                     extra + " 2>&1");
    };
    Replay edited = recorded;
    // The attack moves from 301 to 211 frames after the formation and is still the last command.
    // The file stays well formed, so the command has to play it and report a difference (exit code
    // 1) instead of refusing it (exit code 2).
    edited.mCommands.back().mFrame -= 90;  // the last attack ordered a second and a half sooner
    Replay foreign = recorded;
    foreign.mGameVersion = "0.0.1";
    const std::string good = write("good.replay", recorded);
    {
        // The inner block closes the stream, so the cut text is on disk before the program is
        // started on it.
        std::ofstream cut(mData / "cut.replay");
        cut << replay::ToText(recorded).substr(0, 200);
    }
    // The exit codes in the table fall into three groups: 0 for a verified replay, 1 for a
    // playback that differs, 2 for a file or option that is refused before a verdict.
    struct Case {
        const char* what;
        std::string file;
        std::string extra;
        int exitCode;
        const char* said;
    };
    // Hashes are 60 frames apart, so --every 120 checks every second one, while 90 falls between
    // two of them and is refused.
    const Case cases[] = {
        {"the recording", good, "", 0, "verified: battle 2"},
        {"every other hash", good, " --every 120", 0, "verified"},
        {"checks between the hashes", good, " --every 90", 2, "not a multiple of the 60 frames"},
        {"an edited command", write("edited.replay", edited), "", 1, ": frame "},
        {"another version", write("foreign.replay", foreign), "", 2, "recorded by Ironvale 0.0.1"},
        {"a truncated file", (mData / "cut.replay").string(), "", 2, "not a replay file"},
        {"no file", (mData / "none.replay").string(), "", 2, "cannot read"},
    };
    for (const Case& c : cases) {
        const testsupport::ProcessResult result = run(c.file, c.extra);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.what << ": " << result.out;
        EXPECT_NE(result.out.find(c.said), std::string::npos) << c.what << ": " << result.out;
    }
}

/// A small consistent replay for the file tests.
Replay SmallReplay() {
    // The values agree with each other: command frames 10, 40 and 42 ascend, hash frames 60 and
    // 120 ascend, and the end at 130 lies after both. The damage cases each spoil one spot of this
    // text, so changing a value here can break their search strings.
    Replay r;
    r.mGameVersion = platform::GameVersion();
    r.mMode = "campaign";
    r.mBattle = 3;
    r.mRecordedAt = "2026-12-25T10:00:00Z";
    r.mClocks = {12.5, 13.25, 750};
    // The second number is the increment and has to be odd; the reader refuses an even one.
    r.mRandom = {0x1234abcdULL, 0x9ULL};
    *r.mProfile = {{"mCurrentBattleID", 3}};
    r.mPrefs = "{\"ints\":{}}";
    // One command for each kind of payload: a click carries an object path, an aim a number and a
    // use a point. A field lost on the way to text and back would show in one of them.
    r.mCommands = {{10, CommandKind::CLICK, "MainUI/3/0", 0, {}},
                   {40, CommandKind::MAGE_AIM, {}, 1, {}},
                   {42, CommandKind::MAGE_USE, {}, 0, {0.5f, 1.14f, 40.25f}}};
    r.mHashes = {{60, 0xdeadbeefULL}, {120, 0x1ULL}};
    r.mEndFrame = 130;
    r.mEndHash = 0xfeedULL;
    r.mWon = true;
    return r;
}

TEST_F(ReplayTest, TheFileKeepsEveryField) {
    const Replay r = SmallReplay();
    Replay back;
    std::string problem;
    ASSERT_TRUE(replay::FromText(replay::ToText(r), back, problem)) << problem;
    EXPECT_EQ(back.mCommands, r.mCommands);
    EXPECT_EQ(back.mHashes, r.mHashes);
    EXPECT_EQ(back.mRandom, r.mRandom);
    EXPECT_EQ(back.mClocks.now, r.mClocks.now);
    EXPECT_EQ(back.mClocks.frameCount, r.mClocks.frameCount);
    EXPECT_EQ(back.mEndHash, r.mEndHash);
    // The profile is held through a pointer, so the contents are compared and not the addresses.
    EXPECT_EQ(*back.mProfile, *r.mProfile);
    EXPECT_EQ(back.mPrefs, r.mPrefs);
}

TEST_F(ReplayTest, DamagedOrForeignFilesAreRefusedNamingWhatIsWrong) {
    const std::string good = replay::ToText(SmallReplay());
    // Replaces the first match only. If the search text is missing, the test fails on the spot,
    // because an unchanged text would be accepted and blur the reason for the failure.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct Case {
        const char* what;
        std::string text;
        const char* named;  ///< a piece of the one-line reason
    };
    // The numbers are chosen against the small replay: frame 5 comes before the first command at
    // 10, hash frame 30 before the one at 60, and an end at 20 before the last command at 42.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "not a replay file"},
        {"empty", "", "not a replay file"},
        {"another program's JSON", "{\"name\":\"x\"}", "not a replay file"},
        {"a later format", replaced("\"format_version\":1", "\"format_version\":7"), "format 7"},
        {"commands going back", replaced("\"f\":40", "\"f\":5"), "commands[1]"},
        {"an unknown command", replaced("\"k\":\"mage_aim\"", "\"k\":\"nuke\""), "unknown command"},
        {"a negative frame", replaced("\"f\":10", "\"f\":-10"), "commands[0].f"},
        {"an even random increment", replaced("\"increment\":\"0000000000000009\"", "\"increment\":\"8\""),
         "random.increment"},
        {"a hash that is not hex", replaced("00000000deadbeef", "zzzz"), "hashes[0]"},
        {"hashes out of order", replaced("[120,", "[30,"), "hashes[1]"},
        {"a missing end", replaced("\"end\":", "\"fin\":"), "end"},
        {"an end before the last command", replaced("\"frame\":130", "\"frame\":20"), "end.frame"},
        {"a point that is not a number", replaced("[0.5,", "[\"x\","), "commands[2].p"},
    };
    for (const Case& c : cases) {
        Replay out;
        std::string problem;
        EXPECT_FALSE(replay::FromText(c.text, out, problem)) << c.what;
        EXPECT_NE(problem.find(c.named), std::string::npos) << c.what << ": " << problem;
        // The reason must fit on one line, so no line break may slip in from the damaged text or
        // from the JSON parser's message.
        EXPECT_EQ(problem.find('\n'), std::string::npos) << c.what;
    }
}

TEST_F(ReplayTest, TheFolderKeepsTheNewestTwenty) {
    replay::ReplayStore store(mData / "replays");
    Replay r = SmallReplay();
    std::vector<std::filesystem::path> written;
    for (int i = 0; i < 25; ++i) {
        // The minute is padded to two digits (5 becomes 10:05), so the 25 times are distinct and
        // sort as text in the order in which they were saved.
        r.mRecordedAt = "2026-12-25T10:" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ":00Z";
        std::string error;
        const auto file = store.Save(r, &error);
        ASSERT_TRUE(file) << error;
        written.push_back(*file);
    }
    const std::vector<std::filesystem::path> kept = store.List();
    // Checked with ASSERT because taking the front or back of an empty list is undefined. With 25
    // saved and 20 kept, entries 0 to 4 are gone and the oldest one left is number 5; the list
    // runs from oldest to newest.
    ASSERT_EQ(kept.size(), replay::ReplayStore::KEEP);
    EXPECT_EQ(kept.front(), written[5]);
    EXPECT_EQ(kept.back(), written[24]);
    Replay back;
    std::string problem;
    EXPECT_TRUE(replay::Read(kept.back(), back, problem)) << problem;
}

}  // namespace
