// The rewarded-video service in use, the local countdown stand-in and the scripted one.
#include "platform/services/RewardedVideo.h"

#include <algorithm>
#include <utility>

#include "platform/io/Preferences.h"

namespace platform::services {
namespace {

RewardedVideoService* gService = nullptr;

LocalRewardedVideo& LocalVideo() {
    static LocalRewardedVideo local;
    return local;
}

}  // namespace

// UNKNOWN leaves the switch and shares the final return with values outside the enumeration.
// Without a default label, compilers can warn when a new enumerator is not handled.
std::string_view ErrorName(AdsInitializationError error) {
    switch (error) {
        case AdsInitializationError::INTERNAL_ERROR:
            return "INTERNAL_ERROR";
        case AdsInitializationError::INVALID_ARGUMENT:
            return "INVALID_ARGUMENT";
        case AdsInitializationError::AD_BLOCKER_DETECTED:
            return "AD_BLOCKER_DETECTED";
        case AdsInitializationError::UNKNOWN:
            break;
    }
    return "UNKNOWN";
}

std::string_view ErrorName(AdsLoadError error) {
    switch (error) {
        case AdsLoadError::INTERNAL_ERROR:
            return "INTERNAL_ERROR";
        case AdsLoadError::INVALID_ARGUMENT:
            return "INVALID_ARGUMENT";
        case AdsLoadError::NO_FILL:
            return "NO_FILL";
        case AdsLoadError::TIMEOUT:
            return "TIMEOUT";
        case AdsLoadError::UNKNOWN:
            break;
    }
    return "UNKNOWN";
}

std::string_view ErrorName(AdsShowError error) {
    switch (error) {
        case AdsShowError::NOT_INITIALIZED:
            return "NOT_INITIALIZED";
        case AdsShowError::NOT_READY:
            return "NOT_READY";
        case AdsShowError::VIDEO_PLAYER_ERROR:
            return "VIDEO_PLAYER_ERROR";
        case AdsShowError::INVALID_ARGUMENT:
            return "INVALID_ARGUMENT";
        case AdsShowError::NO_CONNECTION:
            return "NO_CONNECTION";
        case AdsShowError::ALREADY_SHOWING:
            return "ALREADY_SHOWING";
        case AdsShowError::INTERNAL_ERROR:
            return "INTERNAL_ERROR";
        case AdsShowError::UNKNOWN:
            break;
    }
    return "UNKNOWN";
}

RewardedVideoService& RewardedVideoService::Current() {
    return gService ? *gService : LocalVideo();
}

void RewardedVideoService::SetCurrent(RewardedVideoService* service) {
    gService = service;
}

// Pending loads, queued answers and a running video are discarded without telling their listeners.
void RewardedVideoService::RestoreLocal() {
    gService = nullptr;
    LocalVideo() = LocalRewardedVideo{};
}

// ---- DeferredAnswers -------------------------------------------------------------------------------

void DeferredAnswers::Post(const AdsListener* listener, std::function<void()> answer) {
    // An answer without a listener is dropped here, which lets the queued lambdas use the pointer
    // unchecked.
    if (listener) mQueue.push_back({listener, std::move(answer)});
}

void DeferredAnswers::RunDue() {
    // Only what was queued before this call: an answer that asks again (a reload) waits a Tick.
    std::size_t due = mQueue.size();
    // The empty check is needed because an answer may call Forget and shrink the queue below the
    // count taken above.
    while (due > 0 && !mQueue.empty()) {
        // Taken off the queue before it runs, so the answer can post or forget others without
        // disturbing the one being executed.
        Answer answer = std::move(mQueue.front());
        mQueue.pop_front();
        --due;
        answer.run();
    }
}

void DeferredAnswers::Forget(const AdsListener* listener) {
    std::erase_if(mQueue, [listener](const Answer& a) { return a.listener == listener; });
}

// ---- LocalRewardedVideo ----------------------------------------------------------------------------

void LocalRewardedVideo::Initialize(const std::string& gameId, bool testMode, AdsListener* listener) {
    (void)gameId;
    (void)testMode;
    // Takes effect at once, while the listener hears of it on a later Tick. A Show made in between
    // is not refused as uninitialized.
    mInitialized = true;
    mAnswers.Post(listener, [listener] { listener->OnInitializationComplete(); });
}

void LocalRewardedVideo::Load(const std::string& placementId, AdsListener* listener) {
    if (!listener) return;
    // The delay is copied per request, so changing mLoadSeconds affects later loads only.
    mLoads.push_back({placementId, listener, mLoadSeconds});
}

void LocalRewardedVideo::Show(const std::string& placementId, AdsListener* listener) {
    const auto loaded = std::find(mLoaded.begin(), mLoaded.end(), placementId);
    if (!mInitialized || mShowing || loaded == mLoaded.end()) {
        // The first matching reason wins: an uninitialized service reports NOT_INITIALIZED even if
        // the placement is not loaded either.
        const AdsShowError error = !mInitialized ? AdsShowError::NOT_INITIALIZED
                                   : mShowing    ? AdsShowError::ALREADY_SHOWING
                                                 : AdsShowError::NOT_READY;
        mAnswers.Post(listener, [listener, placementId, error] {
            listener->OnAdsShowFailure(placementId, error, "the local video cannot be shown now");
        });
        return;
    }
    // Showing uses up the load, so the same placement needs another Load before its next Show.
    mLoaded.erase(loaded);
    mShowing = true;
    mSecondsLeft = mVideoSeconds;
    mShowPlacement = placementId;
    mShowListener = listener;
    mAnswers.Post(listener, [listener, placementId] { listener->OnAdsShowStart(placementId); });
}

// Queued answers go first. A Show made before this Tick thus announces its start before the
// countdown can complete it, even when the video is shorter than the step.
void LocalRewardedVideo::Tick(float realSeconds) {
    mAnswers.RunDue();
    AdvanceLoads(realSeconds);
    AdvanceShow(realSeconds);
}

void LocalRewardedVideo::Forget(const AdsListener* listener) {
    mAnswers.Forget(listener);
    std::erase_if(mLoads, [listener](const PendingLoad& l) { return l.listener == listener; });
    // The video keeps running without its listener, and Show still reports ALREADY_SHOWING until
    // it ends.
    if (mShowListener == listener) mShowListener = nullptr;
}

// Ends a running video as SKIPPED, calling the listener at once and not through the queue. Does
// nothing when no video is showing.
void LocalRewardedVideo::Close() {
    if (mShowing) EndShow(ShowCompletionState::SKIPPED);
}

// Both the field and the preference must allow a video. AdvanceLoads asks when a load falls due,
// so a change made while it is pending still counts.
bool LocalRewardedVideo::HasVideo() const {
    return mVideoAvailable && Preferences::GetInt(NO_VIDEO_PREFERENCE, 0) == 0;
}

void LocalRewardedVideo::AdvanceLoads(float realSeconds) {
    // Due loads are copied out and erased before any listener is called, because a listener may
    // call Load again and grow mLoads during the loop.
    std::vector<PendingLoad> answered;
    for (PendingLoad& load : mLoads) {
        // With 0.5 seconds left and steps of 0.2, the rest is 0.3, 0.1, then -0.1, so the third
        // Tick answers.
        load.secondsLeft -= realSeconds;
        if (load.secondsLeft <= 0.0f) answered.push_back(load);
    }
    std::erase_if(mLoads, [](const PendingLoad& l) { return l.secondsLeft <= 0.0f; });
    for (const PendingLoad& load : answered) {
        if (HasVideo()) {
            // Each placement is listed once. Two loads of the same one notify both listeners but
            // allow a single Show.
            if (std::find(mLoaded.begin(), mLoaded.end(), load.placementId) == mLoaded.end()) {
                mLoaded.push_back(load.placementId);
            }
            load.listener->OnAdsAdLoaded(load.placementId);
        } else {
            load.listener->OnAdsFailedToLoad(load.placementId, AdsLoadError::NO_FILL,
                                             "no local video available");
        }
    }
}

void LocalRewardedVideo::AdvanceShow(float realSeconds) {
    if (!mShowing) return;
    mSecondsLeft -= realSeconds;
    if (mSecondsLeft <= 0.0f) EndShow(ShowCompletionState::COMPLETED);
}

void LocalRewardedVideo::EndShow(ShowCompletionState state) {
    // The state is cleared before the listener runs, so a Show made from OnAdsShowComplete is not
    // refused as ALREADY_SHOWING.
    mShowing = false;
    mSecondsLeft = 0.0f;
    AdsListener* listener = std::exchange(mShowListener, nullptr);
    if (listener) listener->OnAdsShowComplete(mShowPlacement, state);
}

// ---- ScriptedRewardedVideo -------------------------------------------------------------------------

void ScriptedRewardedVideo::Initialize(const std::string& gameId, bool testMode, AdsListener* listener) {
    mGameId = gameId;
    mTestMode = testMode;
    // The outcome is fixed at the request; changing mInitializationSucceeds before the next Tick
    // does not alter this answer.
    const bool succeeds = mInitializationSucceeds;
    mAnswers.Post(listener, [listener, succeeds] {
        if (succeeds) {
            listener->OnInitializationComplete();
        } else {
            listener->OnInitializationFailed(AdsInitializationError::INTERNAL_ERROR, "scripted failure");
        }
    });
}

void ScriptedRewardedVideo::Load(const std::string& placementId, AdsListener* listener) {
    ++mLoadRequests;
    LoadOutcome outcome = LoadOutcome::LOADED;
    // Each request uses up one scripted outcome. Once the script is empty, loads succeed.
    if (!mLoadOutcomes.empty()) {
        outcome = mLoadOutcomes.front();
        mLoadOutcomes.pop_front();
    }
    // The request is counted and its outcome consumed, but the listener is never called, as with a
    // service that does not respond.
    if (outcome == LoadOutcome::NO_ANSWER) return;
    mAnswers.Post(listener, [listener, placementId, outcome] {
        if (outcome == LoadOutcome::LOADED) {
            listener->OnAdsAdLoaded(placementId);
        } else {
            const AdsLoadError error =
                outcome == LoadOutcome::INTERNAL_ERROR ? AdsLoadError::INTERNAL_ERROR : AdsLoadError::NO_FILL;
            listener->OnAdsFailedToLoad(placementId, error, "scripted load failure");
        }
    });
}

void ScriptedRewardedVideo::Show(const std::string& placementId, AdsListener* listener) {
    ++mShowRequests;
    ShowOutcome outcome = ShowOutcome::WATCHED;
    if (!mShowOutcomes.empty()) {
        outcome = mShowOutcomes.front();
        mShowOutcomes.pop_front();
    }
    // Placement and outcome are captured by value, because the answer runs after Show has
    // returned.
    mAnswers.Post(listener, [listener, placementId, outcome] {
        switch (outcome) {
            case ShowOutcome::FAILS:
                listener->OnAdsShowFailure(placementId, AdsShowError::VIDEO_PLAYER_ERROR,
                                           "scripted show failure");
                return;
            case ShowOutcome::WATCHED:
                // Start and completion arrive back to back in the same Tick, with no playing time
                // between them.
                listener->OnAdsShowStart(placementId);
                listener->OnAdsShowComplete(placementId, ShowCompletionState::COMPLETED);
                return;
            case ShowOutcome::CLOSED_EARLY:
                listener->OnAdsShowStart(placementId);
                listener->OnAdsShowComplete(placementId, ShowCompletionState::SKIPPED);
                return;
            case ShowOutcome::UNKNOWN_END:
                listener->OnAdsShowStart(placementId);
                listener->OnAdsShowComplete(placementId, ShowCompletionState::UNKNOWN);
                return;
        }
    });
}

// Elapsed time plays no part: one Tick delivers what was queued before it, whatever the step.
void ScriptedRewardedVideo::Tick(float realSeconds) {
    (void)realSeconds;
    mAnswers.RunDue();
}

}  // namespace platform::services
