// The recording and playback of campaign battles and endless runs.
#include "replay/ReplaySystem.h"

#include <algorithm>
#include <cstring>

#include <nlohmann/json.hpp>

#include "battle/BattleStateHash.h"
#include "campaign/BattlefieldMng.h"
#include "campaign/WatchReplayBtn.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/io/BuildInfo.h"
#include "platform/io/Clock.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/ui/InputRouter.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileCodec.h"
#include "replay/ReplayStore.h"

namespace replay {
namespace {

using BattlefieldComponent::BattlefieldMng;

}  // namespace

// CheckFrame takes this hash both when recording and when playing back. A change that alters the
// number makes recordings written before it compare as different.
std::uint64_t BattleHash(platform::World& world) {
    return HashBattleState(world);
}

// Walks from the object up to its root and collects sibling indices leaf first, so they are
// appended in reverse. Child 0 of child 2 of a root named "Canvas" collects {0, 2} and gives
// "Canvas/2/0". Renaming an object below the root leaves its path alone; reordering siblings
// changes it.
std::string PathOf(const platform::GameObject& object) {
    std::vector<int> indices;
    const platform::Transform* t = &object.GetTransform();
    while (const platform::Transform* parent = t->Parent()) {
        indices.push_back(t->GetSiblingIndex());
        t = parent;
    }
    std::string path = t->GetGameObject().Name();
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) path += "/" + std::to_string(*it);
    return path;
}

// Reverses PathOf. Several roots may share the name: when an index does not exist under one, the
// next is tried. A part that is not a number ends the whole search with null.
platform::GameObject* FindByPath(platform::World& world, const std::string& path) {
    // A path without a slash names the root itself: substr then takes the whole text and the walk
    // below is skipped.
    const std::size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (platform::GameObject* root : world.Roots()) {
        if (root->Name() != rootName || root->IsDestroying()) continue;
        platform::Transform* t = &root->GetTransform();
        std::size_t at = slash;
        while (t && at != std::string::npos) {
            const std::size_t next = path.find('/', at + 1);
            // For "Canvas/2/0" the first pass has at = 6 and next = 8 and cuts out "2"; the second
            // has at = 8, finds no further slash, takes "0" and ends the walk.
            const std::string part =
                path.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
            int index = -1;
            try {
                // stoi throws on text that does not start with a number and on one too large for
                // an int; both count as a path that names nothing.
                index = std::stoi(part);
            } catch (...) {
                return nullptr;
            }
            t = index >= 0 && index < t->ChildCount() ? t->GetChild(index) : nullptr;
            at = next;
        }
        if (t) return &t->GetGameObject();
    }
    return nullptr;
}

ReplaySystem::ReplaySystem(platform::World& world) : mWorld(world) {
    mSceneSubscription = world.Scenes().sceneActivating.Subscribe(
        [this](const std::string& scene) { OnSceneActivating(scene); });
}

// Both the scene subscription and the listeners capture this object, so they have to be gone
// before it is.
ReplaySystem::~ReplaySystem() {
    StopListening();
    mWorld.Scenes().sceneActivating.Unsubscribe(mSceneSubscription);
}

const char* ReplaySystem::SceneOf(const std::string& mode) {
    if (mode == CAMPAIGN_MODE) return BATTLE_SCENE;
    if (mode == ENDLESS_MODE) return ENDLESS_SCENE;
    return nullptr;
}

// Opening a battle scene again while one is in progress goes straight to OnBattleSceneOpened,
// without a close in between. Only a scene of another kind closes the session.
void ReplaySystem::OnSceneActivating(const std::string& scene) {
    if (scene == BATTLE_SCENE) {
        OnBattleSceneOpened(CAMPAIGN_MODE);
    } else if (scene == ENDLESS_SCENE) {
        OnBattleSceneOpened(ENDLESS_MODE);
    } else if (mMode != Mode::IDLE) {
        OnBattleSceneClosed();
    }
}

// Puts back what StartRecording saved, so a new piece of starting state has to be added to both. A
// part that cannot be read does not stop the playback, but the failure noted here keeps it from
// being verified.
void ReplaySystem::RestoreStart(const Replay& replay) {
    mWorld.GetTime().RestoreClocks(replay.mClocks);
    platform::Random::Shared().Restore(replay.mRandom);
    if (std::optional<playerProfile::PlayerProfile> profile =
            playerProfile::PlayerProfile::FromSavedRecord(*replay.mProfile))
        playerProfile::PlayerProfile::Instance() = std::move(*profile);
    else
        Fail("the recorded profile cannot be read");
    if (!platform::Preferences::OpenInMemory(replay.mPrefs)) Fail("the recorded settings cannot be read");
    if (replay.mMode != CAMPAIGN_MODE) return;
    if (BattlefieldMng* battle = BattlefieldMng::Instance()) battle->SetLevelID(replay.mBattle);
}

// Only holds the replay until a battle scene opens. OnBattleSceneOpened takes it out, so the scene
// after that is recorded again; a second call before then replaces the first.
void ReplaySystem::PlayNext(Replay replay) {
    mNext = std::move(replay);
}

long long ReplaySystem::Frame() const {
    return mWorld.GetTime().FrameCount() - mStartFrame;
}

// Stops the old listeners first, because a reloaded scene arrives here without having been closed.
// mLastWritten is left alone, so the previous battle's file can still be watched.
void ReplaySystem::OnBattleSceneOpened(const char* mode) {
    StopListening();
    mNextCommand = 0;
    mNextHash = 0;
    mEndSeen = false;
    mVerified = false;
    mMismatch.clear();
    mSessionFile.clear();
    if (mNext) {
        mReplay = std::move(*mNext);
        mNext.reset();
        mMode = Mode::PLAYBACK;
        // The playback goes on in the wrong scene, but as Fail keeps the first reason, this
        // message is the one Mismatch() reports.
        if (mReplay.mMode != mode)
            Fail("a " + mReplay.mMode + " recording cannot play in the " + mode + " scene");
        RestoreStart(mReplay);
    } else {
        StartRecording(mode);
    }
    // Read after RestoreStart, so whatever restoring the clocks does to the frame count is already
    // in the base and Frame() starts at 0.
    mStartFrame = mWorld.GetTime().FrameCount();
    ListenToClicks();
}

// Takes the snapshot RestoreStart later puts back, while the scene is still being activated.
// Starting from an empty Replay drops the commands and hashes of the session before.
void ReplaySystem::StartRecording(const char* mode) {
    mMode = Mode::RECORDING;
    mReplay = Replay{};
    mReplay.mGameVersion = platform::GameVersion();
    mReplay.mMode = mode;
    const BattlefieldMng* battle = BattlefieldMng::Instance();
    // An endless run always begins at level 1; the file names the level it reached once a level ends.
    mReplay.mBattle = mReplay.mMode == ENDLESS_MODE ? 1 : battle ? battle->mCurentLevelId : 0;
    mReplay.mRecordedAt = platform::Clock::Current().UtcNow().ToText();
    mReplay.mClocks = mWorld.GetTime().SaveClocks();
    mReplay.mRandom = platform::Random::Shared().Save();
    mReplay.mProfile = playerProfile::ProfileToJson(playerProfile::PlayerProfile::Instance());
    mReplay.mPrefs = platform::Preferences::Export();
    // The interval travels with the recording: CheckFrame reads it from there, so changing
    // HASH_EVERY does not shift the frames at which older files are compared.
    mReplay.mHashEvery = HASH_EVERY;
}

// The replay itself stays in mReplay and can still be read through Current(); being idle is what
// makes OnPhase do nothing.
void ReplaySystem::OnBattleSceneClosed() {
    StopListening();
    mMode = Mode::IDLE;
}

// Subscribes during a playback too. The handler tests Recording() when the click comes, so clicks
// made by Apply are not added to the replay being played.
void ReplaySystem::ListenToClicks() {
    auto& router = mWorld.System<platform::ui::InputRouter>();
    mClickSubscription = router.onClicked.Subscribe([this](platform::GameObject& clicked) {
        if (Recording()) Record({CommandFrame(), CommandKind::CLICK, PathOf(clicked), 0, {}});
    });
}

void ReplaySystem::ListenToSkills() {
    // The battle's controller comes after the recorder in the scene: it is looked for once the scene runs.
    if (mGamePlay || mGamePlaySearched) return;
    // Set before the lookup, so a scene without a GamePlay is searched once and not on every
    // frame. StopListening clears it for the next scene.
    mGamePlaySearched = true;
    GamePlay* gamePlay = platform::FindComponentOn<GamePlay>(mWorld, "GamePlay");
    mGamePlay.Reset(gamePlay);
    if (!gamePlay) return;
    // An aim keeps its skill number in the command's value and a use keeps its position in the
    // point, which is where Apply reads them.
    mAimSubscription = gamePlay->onMageSkillAimed.Subscribe([this](int skill) {
        if (Recording()) Record({CommandFrame(), CommandKind::MAGE_AIM, {}, skill, {}});
    });
    mUseSubscription = gamePlay->onMageSkillUsed.Subscribe([this](platform::Vector3 point) {
        if (Recording()) Record({CommandFrame(), CommandKind::MAGE_USE, {}, 0, point});
    });
}

void ReplaySystem::FindEndlessRun() {
    // Like the battle's controller, the run's manager exists only once the scene's objects are built.
    if (mReplay.mMode != ENDLESS_MODE || mEndlessRun || mEndlessRunSearched) return;
    mEndlessRunSearched = true;
    mEndlessRun.Reset(platform::FindComponentOn<InfinitiGameMng>(mWorld, "InfinitiGameMng"));
}

// Runs in the timers' step, so it stamps the press with Frame(). CommandFrame() would answer one
// frame later outside the input step, and the playback would give the press a frame late.
void ReplaySystem::RecordPointerPress() {
    // The endless mode's speed slider rises with every press anywhere, so there a press is a command too;
    // nothing else reads presses.
    if (Recording() && mReplay.mMode == ENDLESS_MODE &&
        mWorld.System<platform::ui::InputRouter>().PointerPressedThisFrame())
        Record({Frame(), CommandKind::WORLD_TAP, {}, 0, {}});
}

// Can be called repeatedly: the ids return to 0 and the references are emptied, so a second call
// finds nothing to unsubscribe. Clearing the searched flags lets the next scene look for its own
// objects.
void ReplaySystem::StopListening() {
    if (auto* router = mWorld.FindSystem<platform::ui::InputRouter>(); router && mClickSubscription)
        router->onClicked.Unsubscribe(mClickSubscription);
    if (GamePlay* gamePlay = mGamePlay.Get()) {
        gamePlay->onMageSkillAimed.Unsubscribe(mAimSubscription);
        gamePlay->onMageSkillUsed.Unsubscribe(mUseSubscription);
    }
    mClickSubscription = mAimSubscription = mUseSubscription = 0;
    mGamePlay.Reset();
    mGamePlaySearched = false;
    mEndlessRun.Reset();
    mEndlessRunSearched = false;
}

// With Frame() at 120, a tap during the input step is stamped 120, while one given after that step
// is stamped 121.
long long ReplaySystem::CommandFrame() const {
    // A tap acts in a frame's input step; one given between frames acts before the next frame's, which
    // is where the playback gives it.
    return mWorld.CurrentPhase() == platform::Phase::Input ? Frame() : Frame() + 1;
}

// At the limit the commands already held stay and later ones are dropped.
void ReplaySystem::Record(ReplayCommand command) {
    if (mReplay.mCommands.size() >= MAX_COMMANDS) return;
    mReplay.mCommands.push_back(std::move(command));
}

void ReplaySystem::OnPhase(platform::Phase phase, platform::World& world) {
    (void)world;
    if (mMode == Mode::IDLE) return;
    // The lookups come before the commands are applied, because Apply needs mGamePlay for the mage
    // skills.
    if (phase == platform::Phase::Input) {
        ListenToSkills();
        FindEndlessRun();
    }
    if (phase == platform::Phase::Input && Playing()) ApplyCommandsOfThisFrame();
    // Presses are all in by the timers' step: the window's and a script's alike.
    if (phase == platform::Phase::Timers) RecordPointerPress();
    if (phase == platform::Phase::Destruction) CheckFrame();
}

// Relies on the commands being in frame order, as it stops at the first later one. At frame 120 a
// leftover command of frame 118 is passed over, those of 120 are applied and one of 121 waits.
void ReplaySystem::ApplyCommandsOfThisFrame() {
    const long long frame = Frame();
    while (mNextCommand < mReplay.mCommands.size() && mReplay.mCommands[mNextCommand].mFrame <= frame) {
        const ReplayCommand& command = mReplay.mCommands[mNextCommand++];
        if (command.mFrame < frame) continue;  // a frame the playback never saw (it began later)
        Apply(command);
    }
}

// A click that finds no target, or that the router refuses, fails the playback. Skill commands
// without a GamePlay are passed over silently, leaving any difference to the hashes.
void ReplaySystem::Apply(const ReplayCommand& command) {
    GamePlay* gamePlay = mGamePlay.Get();
    switch (command.mKind) {
        case CommandKind::CLICK: {
            platform::GameObject* target = FindByPath(mWorld, command.mTarget);
            if (!target || !mWorld.System<platform::ui::InputRouter>().Click(*target))
                Fail("frame " + std::to_string(command.mFrame) + ": the button " + command.mTarget +
                     " cannot be pressed");
            break;
        }
        case CommandKind::MAGE_AIM:
            if (gamePlay && command.mValue == 0)
                gamePlay->mMageSkillChoosen = 0;
            else if (gamePlay)
                gamePlay->OnChooseMageSkill(command.mValue);
            break;
        case CommandKind::MAGE_USE:
            if (gamePlay) gamePlay->OnUseMageSkill(command.mPoint.x, command.mPoint.y, command.mPoint.z);
            break;
        case CommandKind::WORLD_TAP:
            mWorld.System<platform::ui::InputRouter>().MarkPointerPressed();
            break;
    }
}

// Reports an end once per attempt. If the battle reaches its end at frame 900, that frame returns
// true and 901 returns false; once the state leaves the end, mEndSeen clears and the next end
// counts again.
bool ReplaySystem::BattleEndedNow(bool& won) {
    bool ended = false;
    if (mReplay.mMode == ENDLESS_MODE) {
        const InfinitiGameMng* run = mEndlessRun.Get();
        const InfinitiGameMng::eRunState state =
            run ? run->GetRunState() : InfinitiGameMng::eRunState::CHOOSING;
        // Without a run the state reads CHOOSING, so ended is true only when run is set, which the
        // GetLevel() call below depends on.
        ended = state == InfinitiGameMng::eRunState::WON || state == InfinitiGameMng::eRunState::LOST;
        won = state == InfinitiGameMng::eRunState::WON;
        // Every level's end rewrites the run's file, which then ends there.
        if (ended && !mEndSeen && Recording()) mReplay.mBattle = run->GetLevel();
    } else {
        const BattlefieldMng* battle = BattlefieldMng::Instance();
        ended = battle && battle->GetBattleStep() == BattlefieldMng::eBattleStep::ENDED;
        won = ended && battle->mIsPlayerWin;
    }
    if (!ended) {
        mEndSeen = false;  // a restart or the next level begins a new attempt in the same recording
        return false;
    }
    if (mEndSeen) return false;
    mEndSeen = true;
    return true;
}

void ReplaySystem::CheckFrame() {
    const long long frame = Frame();
    // Frame 0 would pass the interval test, since 0 % 60 is 0. With an interval of 60 the first
    // hash belongs to frame 60, the next to 120.
    if (frame <= 0) return;
    if (frame % mReplay.mHashEvery == 0) {
        const std::uint64_t hash = BattleHash(mWorld);
        if (Recording() && mReplay.mHashes.size() < MAX_HASHES) {
            mReplay.mHashes.push_back({frame, hash});
        } else if (Playing() && mMismatch.empty()) {
            // Steps past hashes of earlier frames, including the one compared last time: at frame
            // 120 the entry for 60 is skipped and the one for 120 compared. A frame with no entry
            // is not compared.
            while (mNextHash < mReplay.mHashes.size() && mReplay.mHashes[mNextHash].mFrame < frame)
                ++mNextHash;
            if (mNextHash < mReplay.mHashes.size() && mReplay.mHashes[mNextHash].mFrame == frame &&
                mReplay.mHashes[mNextHash].mHash != hash) {
                Fail("frame " + std::to_string(frame) + ": state hash " + HashText(hash) + ", recorded " +
                     HashText(mReplay.mHashes[mNextHash].mHash));
            }
        }
    }
    bool won = false;
    if (Recording() && BattleEndedNow(won)) {
        // Each end in the same scene overwrites these values, so after ends at 900 and 2400 the
        // file holds 2400. They are set before WriteRecording so that the file includes them.
        mReplay.mEndFrame = frame;
        mReplay.mEndHash = BattleHash(mWorld);
        mReplay.mWon = won;
        WriteRecording();
    }
    // Comes after the periodic check, so a difference found in this same frame already blocks
    // verification, as does an earlier failure to restore the start or press a button.
    if (Playing() && frame == mReplay.mEndFrame && mMismatch.empty()) {
        const std::uint64_t hash = BattleHash(mWorld);
        if (hash != mReplay.mEndHash) {
            Fail("frame " + std::to_string(frame) + " (the end): state hash " + HashText(hash) +
                 ", recorded " + HashText(mReplay.mEndHash));
        } else {
            mVerified = true;
        }
    }
}

// Later differences usually follow from the first, so only that one is kept. The playback itself
// continues.
void ReplaySystem::Fail(const std::string& why) {
    if (mMismatch.empty()) mMismatch = why;
}

// mSessionFile is empty at a scene's first end, which makes Save choose a new name. A failed save
// leaves both stored paths as they were, and the next end tries again.
void ReplaySystem::WriteRecording() {
    if (!mFolder) return;
    std::string error;
    // A restart in the same scene goes on in the same recording, so it is written over its own file.
    const std::optional<std::filesystem::path> written =
        ReplayStore(*mFolder).Save(mReplay, &error, mSessionFile);
    if (!written) {
        platform::log::Warn("replay not saved: " + error);
        return;
    }
    mLastWritten = *written;
    mSessionFile = *written;
    // The result screens' Watch replay buttons play it.
    for (WatchReplayBtn* button : mWorld.FindObjectsOfType<WatchReplayBtn>(true))
        button->mReplayFile = written->string();
}

}  // namespace replay
