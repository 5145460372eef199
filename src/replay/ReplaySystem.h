// Records the battle of each campaign battle scene and each endless run, or plays a recorded one back and
// checks it frame by frame against its state hashes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "campaign/GamePlay.h"
#include "infinite/InfinitiGameMng.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "replay/ReplayFile.h"

namespace replay {

/// The state of the battle as one number: what a replay's hashes are compared on.
std::uint64_t BattleHash(platform::World& world);

/// One per world. The "BattleRecorder" object of the battle scene tells it when the scene opens and
/// closes; commands are applied in the input step of their frame, where the taps they stand for acted,
/// and hashes are taken once the frame is over.
class ReplaySystem : public platform::WorldSystem {
  public:
    static constexpr platform::SystemSlot SLOT = platform::SystemSlot::Playback;
    static constexpr int HASH_EVERY = 60;  ///< frames between two hashes of a recording

    /// The scenes it records: a campaign battle, and an endless run with every level played in it.
    static constexpr const char* BATTLE_SCENE = "GamePlaySence";
    static constexpr const char* ENDLESS_SCENE = InfinitiGameMng::SCENE_NAME;

    /// The scene a recording of `mode` plays in; null for a mode no scene records.
    static const char* SceneOf(const std::string& mode);

    explicit ReplaySystem(platform::World& world);
    ~ReplaySystem() override;

    /// The next battle scene plays `replay` back instead of being recorded: as it opens, the clocks, the
    /// random source, the profile and the preferences become the recorded ones (the preferences in memory
    /// only, so the player's file is never touched).
    void PlayNext(Replay replay);
    /// Where recordings are written; none records nothing to disk (the recording stays in memory).
    void SetRecordFolder(std::optional<std::filesystem::path> folder) { mFolder = std::move(folder); }

    bool Playing() const { return mMode == Mode::PLAYBACK; }
    bool Recording() const { return mMode == Mode::RECORDING; }
    /// Frames since the battle scene opened.
    long long Frame() const;
    /// The replay being played or recorded.
    const Replay& Current() const { return mReplay; }
    /// Playback reached the recording's end with every hash equal.
    bool Verified() const { return mVerified; }
    /// The first difference a playback found ("frame 120: state hash ... expected ..."); empty while none.
    const std::string& Mismatch() const { return mMismatch; }
    /// The file the latest recording was written to; empty before the first battle ended.
    const std::filesystem::path& LastWritten() const { return mLastWritten; }

    void OnPhase(platform::Phase phase, platform::World& world) override;

  private:
    enum class Mode { IDLE, RECORDING, PLAYBACK };

    void OnSceneActivating(const std::string& scene);
    void OnBattleSceneOpened(const char* mode);
    void OnBattleSceneClosed();
    void RestoreStart(const Replay& replay);
    void StartRecording(const char* mode);
    void ListenToClicks();
    void ListenToSkills();
    void FindEndlessRun();
    void RecordPointerPress();
    void StopListening();
    void Record(ReplayCommand command);
    long long CommandFrame() const;
    void ApplyCommandsOfThisFrame();
    void Apply(const ReplayCommand& command);
    void CheckFrame();
    void OnBattleEnded(bool won);
    void Fail(const std::string& why);
    void WriteRecording();
    bool BattleEndedNow(bool& won);

    platform::World& mWorld;
    Mode mMode = Mode::IDLE;
    std::optional<Replay> mNext;
    Replay mReplay;
    long long mStartFrame = 0;     ///< the world's frame count when the scene opened
    std::size_t mNextCommand = 0;  ///< playback: the first command not yet applied
    std::size_t mNextHash = 0;     ///< playback: the first hash not yet compared
    bool mEndSeen = false;         ///< the battle's end step was reached in this attempt
    bool mVerified = false;
    std::string mMismatch;
    std::optional<std::filesystem::path> mFolder;
    std::filesystem::path mLastWritten;
    std::filesystem::path mSessionFile;  ///< this scene's recording, once written
    platform::Ref<GamePlay> mGamePlay;
    bool mGamePlaySearched = false;
    platform::Ref<InfinitiGameMng> mEndlessRun;
    bool mEndlessRunSearched = false;
    platform::Event<const std::string&>::Id mSceneSubscription = 0;
    platform::Event<platform::GameObject&>::Id mClickSubscription = 0;
    platform::Event<int>::Id mAimSubscription = 0;
    platform::Event<platform::Vector3>::Id mUseSubscription = 0;
};

/// The path a click is recorded under: the root's name, then the child index at each level.
std::string PathOf(const platform::GameObject& object);
/// The object a recorded path names, or null.
platform::GameObject* FindByPath(platform::World& world, const std::string& path);

}  // namespace replay
