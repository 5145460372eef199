// The game's wrapper of the rewarded-video service: readiness, showing, and the call back on the main thread.
#include "services/AdsServiceMng.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneInstance.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsMng.h"
#include "services/ServiceSettings.h"

namespace GameFeatures {
namespace {

namespace services = platform::services;

/// The surviving copy; reads none once it is destroyed.
platform::Ref<AdsServiceMng>& Survivor() {
    // Created on first use, so a claim in Awake does not depend on the order in which globals are
    // built.
    static platform::Ref<AdsServiceMng> survivor;
    return survivor;
}

}  // namespace

AdsServiceMng::AdsServiceMng() : gameId(settings::ADS_GAME_ID) {}

AdsServiceMng* AdsServiceMng::Instance() {
    return Survivor().Get();
}

// The flag is remembered because Start may still run on a copy that is going away.
void AdsServiceMng::Awake() {
    mIsDuplicate = !ClaimSceneInstance(Survivor(), *this);
}

// A duplicate returns before mInitialized is set, so its Update and OnDestroy leave the shared
// service to the survivor.
void AdsServiceMng::Start() {
    if (mIsDuplicate) return;
    mInitialized = true;
    Service().Initialize(gameId, testMode, this);
}

void AdsServiceMng::Update() {
    // The stand-ins answer from their Tick; real seconds, so a paused battle does not hold a video back.
    if (mInitialized) Service().Tick(GetWorld().GetTime().UnscaledDeltaTime());
}

// The service was given this object as its listener and must not call it once it is destroyed.
void AdsServiceMng::OnDestroy() {
    if (mInitialized) Service().Forget(this);
}

services::RewardedVideoService& AdsServiceMng::Service() {
    // Looked up every time: a tool or test may put another service in place while this wrapper lives.
    return services::RewardedVideoService::Current();
}

// The callback is stored before Show, so it is in place even if the service answers within that
// call. OnAdsAdLoaded raises the ready flag again for the next video.
void AdsServiceMng::ShowRewardVideo(RewardAdsCallback cb) {
    mRewardAdsCallback = std::move(cb);
    Service().Show(RewardAdsPlacement, this);
    AnalyticsMng::Instance().LogEvent(analyticsEvent::SHOW_REWARD_VIDEO, "none", 1);
    mIsRewardVideoReady = false;
}

void AdsServiceMng::ShowRewardVideoForReward(platform::Component& owner, float delaySeconds,
                                             RewardGrant grant) {
    // The owner may be destroyed while the video plays, so the callback holds a Ref and checks it
    // instead of keeping the reference. The grant is copied into the delayed call because the
    // callback is gone before the delay ends.
    platform::Ref<platform::Component> handle(&owner);
    ShowRewardVideo([handle, delaySeconds, grant = std::move(grant)](bool result, int) {
        platform::Component* alive = handle.Get();
        if (!alive || !grant) return;
        alive->Invoke([grant, result] { grant(result); }, delaySeconds);
    });
}

void AdsServiceMng::LoadAd(const std::string& placementId) {
    platform::log::Debug("Loading Ad: " + placementId);
    Service().Load(placementId, this);
}

// The first load waits for this answer: Start initializes, this asks for the video, and
// OnAdsAdLoaded marks it ready.
void AdsServiceMng::OnInitializationComplete() {
    platform::log::Debug("Ads initialization complete.");
    LoadAd(RewardAdsPlacement);
}

void AdsServiceMng::OnInitializationFailed(services::AdsInitializationError error,
                                           const std::string& message) {
    platform::log::Info("Ads initialization failed: " + std::string(services::ErrorName(error)) + " - " +
                        message);
}

// Other placements can be loaded through LoadAd, but they do not make the rewarded video ready.
void AdsServiceMng::OnAdsAdLoaded(const std::string& placementId) {
    if (placementId == RewardAdsPlacement) mIsRewardVideoReady = true;
}

void AdsServiceMng::OnAdsFailedToLoad(const std::string& placementId, services::AdsLoadError error,
                                      const std::string& message) {
    platform::log::Info("Error loading Ad Unit: " + placementId + " - " +
                        std::string(services::ErrorName(error)) + " - " + message);
    // INTERNAL_ERROR ends the attempts; after any other error the same placement is requested
    // again at once.
    if (error != services::AdsLoadError::INTERNAL_ERROR) LoadAd(placementId);
}

void AdsServiceMng::OnAdsShowStart(const std::string& placementId) {
    (void)placementId;
}

void AdsServiceMng::OnAdsShowClick(const std::string& placementId) {
    (void)placementId;
}

// Asks for the next video before the feature is answered. A SKIPPED video passes false to the
// callback, any other state true.
void AdsServiceMng::OnAdsShowComplete(const std::string& placementId, services::ShowCompletionState state) {
    if (placementId == RewardAdsPlacement) LoadAd(RewardAdsPlacement);
    StartCoroutine(CallBackAtEndOfFrame(EarnsReward(state)));
}

void AdsServiceMng::OnAdsShowFailure(const std::string& placementId, services::AdsShowError error,
                                     const std::string& message) {
    platform::log::Info("Error showing Ad Unit " + placementId + ": " +
                        std::string(services::ErrorName(error)) + " - " + message);
}

// Waiting for the end of the frame lets the service finish its own call before feature code runs.
platform::Routine AdsServiceMng::CallBackAtEndOfFrame(bool watched) {
    co_await platform::EndOfFrame{};
    // One request, one answer: a second completion (a service that let two shows through) grants nothing.
    RewardAdsCallback callback = std::exchange(mRewardAdsCallback, nullptr);
    // The member was emptied before this call, so a callback that asks for another video can store
    // a new one without it being wiped afterwards.
    if (callback) callback(watched, 1);
}

}  // namespace GameFeatures
