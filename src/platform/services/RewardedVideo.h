// The rewarded-video advertising service as the engine sees it, its local countdown stand-in and a scripted
// one for tests.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::services {

enum class AdsInitializationError {
    UNKNOWN = 0,
    INTERNAL_ERROR = 1,
    INVALID_ARGUMENT = 2,
    AD_BLOCKER_DETECTED = 3
};
enum class AdsLoadError { UNKNOWN = 0, INTERNAL_ERROR = 1, INVALID_ARGUMENT = 2, NO_FILL = 3, TIMEOUT = 4 };
enum class AdsShowError {
    UNKNOWN = 0,
    NOT_INITIALIZED = 1,
    NOT_READY = 2,
    VIDEO_PLAYER_ERROR = 3,
    INVALID_ARGUMENT = 4,
    NO_CONNECTION = 5,
    ALREADY_SHOWING = 6,
    INTERNAL_ERROR = 7
};
/// How a shown video ended.
enum class ShowCompletionState { SKIPPED = 0, COMPLETED = 1, UNKNOWN = 2 };

std::string_view ErrorName(AdsInitializationError error);
std::string_view ErrorName(AdsLoadError error);
std::string_view ErrorName(AdsShowError error);

/// What the service tells the game. Calls arrive on the main thread: the stand-ins make them from Tick,
/// and an adapter for a real service queues its own thread's notices onto the frame before making them.
class AdsListener {
  public:
    virtual ~AdsListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(AdsInitializationError error, const std::string& message) = 0;
    virtual void OnAdsAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdsFailedToLoad(const std::string& placementId, AdsLoadError error,
                                   const std::string& message) = 0;
    virtual void OnAdsShowStart(const std::string& placementId) = 0;
    virtual void OnAdsShowClick(const std::string& placementId) = 0;
    virtual void OnAdsShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
    virtual void OnAdsShowFailure(const std::string& placementId, AdsShowError error,
                                  const std::string& message) = 0;
};

class RewardedVideoService {
  public:
    virtual ~RewardedVideoService() = default;
    virtual void Initialize(const std::string& gameId, bool testMode, AdsListener* listener) = 0;
    virtual void Load(const std::string& placementId, AdsListener* listener) = 0;
    virtual void Show(const std::string& placementId, AdsListener* listener) = 0;
    /// Advances the service by real seconds; the stand-ins answer from here. The game calls it every frame.
    virtual void Tick(float realSeconds) { (void)realSeconds; }
    /// The listener is going away: nothing more is said to it.
    virtual void Forget(const AdsListener* listener) = 0;

    /// The service in use: the local countdown unless a test or tool installed another.
    static RewardedVideoService& Current();
    /// The service must outlive its installation; nullptr restores the local stand-in.
    static void SetCurrent(RewardedVideoService* service);
    /// Uninstalls any service and puts a fresh local stand-in in its place: a fresh start, with no caller
    /// waiting on the old one.
    static void RestoreLocal();
};

/// Answers queued now and given out on a later Tick, as a real service answers from the network later;
/// an answer queued while answers are given out waits for the next Tick.
class DeferredAnswers {
  public:
    void Post(const AdsListener* listener, std::function<void()> answer);
    void RunDue();
    void Forget(const AdsListener* listener);
    bool Empty() const { return mQueue.empty(); }

  private:
    struct Answer {
        const AdsListener* listener = nullptr;
        std::function<void()> run;
    };
    std::deque<Answer> mQueue;
};

/// No network: a "video" is a countdown overlay that the screen draws while `IsShowing()`. Waiting it out
/// completes the video; `Close()` ends it early (skipped). With the "no video available" setting on, every
/// load fails with no fill after the load time.
class LocalRewardedVideo final : public RewardedVideoService {
  public:
    /// Int preference: 1 makes the stand-in report that no video is available.
    static constexpr const char* NO_VIDEO_PREFERENCE = "AdsNoVideoAvailable";

    void Initialize(const std::string& gameId, bool testMode, AdsListener* listener) override;
    void Load(const std::string& placementId, AdsListener* listener) override;
    void Show(const std::string& placementId, AdsListener* listener) override;
    void Tick(float realSeconds) override;
    void Forget(const AdsListener* listener) override;

    bool IsShowing() const { return mShowing; }
    float SecondsLeft() const { return mShowing ? mSecondsLeft : 0.0f; }
    /// The player closes the overlay before the countdown ends.
    void Close();
    /// The setting and the preference both allow a video.
    bool HasVideo() const;

    float mVideoSeconds = 5.0f;   ///< real seconds the countdown runs
    float mLoadSeconds = 0.5f;    ///< real seconds a load takes to answer
    bool mVideoAvailable = true;  ///< false: the "no video available" setting

  private:
    struct PendingLoad {
        std::string placementId;
        AdsListener* listener = nullptr;
        float secondsLeft = 0.0f;
    };
    void AdvanceLoads(float realSeconds);
    void AdvanceShow(float realSeconds);
    void EndShow(ShowCompletionState state);

    DeferredAnswers mAnswers;
    std::vector<PendingLoad> mLoads;
    std::vector<std::string> mLoaded;  ///< placements with a video ready
    bool mInitialized = false;
    bool mShowing = false;
    float mSecondsLeft = 0.0f;
    std::string mShowPlacement;
    AdsListener* mShowListener = nullptr;
};

/// Answers as a test tells it to, on the next Tick: initialization succeeds or fails, each load answers
/// with the next load outcome (loaded when the list is empty), each show with the next show outcome
/// (watched when the list is empty).
class ScriptedRewardedVideo final : public RewardedVideoService {
  public:
    enum class LoadOutcome { LOADED, NO_FILL, INTERNAL_ERROR, NO_ANSWER };
    enum class ShowOutcome { WATCHED, CLOSED_EARLY, UNKNOWN_END, FAILS };

    void Initialize(const std::string& gameId, bool testMode, AdsListener* listener) override;
    void Load(const std::string& placementId, AdsListener* listener) override;
    void Show(const std::string& placementId, AdsListener* listener) override;
    void Tick(float realSeconds) override;
    void Forget(const AdsListener* listener) override { mAnswers.Forget(listener); }

    bool mInitializationSucceeds = true;
    std::deque<LoadOutcome> mLoadOutcomes;
    std::deque<ShowOutcome> mShowOutcomes;

    std::string mGameId;     ///< given to Initialize
    bool mTestMode = false;  ///< given to Initialize
    int mLoadRequests = 0;
    int mShowRequests = 0;

  private:
    DeferredAnswers mAnswers;
};

}  // namespace platform::services
