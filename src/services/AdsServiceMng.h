// The game's wrapper of the rewarded-video service: keeps one video loaded and calls the asking feature back.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Registry.h"
#include "platform/services/RewardedVideo.h"

namespace GameFeatures {

/// Callback of a rewarded video: (watched to the end, value). The value is always 1.
using RewardAdsCallback = std::function<void(bool result, int value)>;
/// What a feature runs once its video has ended; `earned` says whether the video pays.
using RewardGrant = std::function<void(bool earned)>;

/// One per app, kept across scene loads: a later copy (a scene reloaded) destroys itself at creation.
/// Features reach it through Instance() or on its object "AdsServiceMng".
class AdsServiceMng : public platform::Component, public platform::services::AdsListener {
  public:
    static constexpr const char* OBJECT_NAME = "AdsServiceMng";

    RewardAdsCallback mRewardAdsCallback;              ///< callback of the latest ShowRewardVideo
    std::string gameId;                                ///< the game's identifier at the advertising service
    std::string RewardAdsPlacement = "rewardedVideo";  ///< the rewarded placement's id
    bool testMode = false;                             ///< initializes the service in test mode
    bool mIsRewardVideoReady = false;                  ///< a video is loaded and not yet shown

    AdsServiceMng();
    static void Describe(platform::FieldSet<AdsServiceMng>& f) {
        f.Field("gameId", &AdsServiceMng::gameId)
            .Field("RewardAdsPlacement", &AdsServiceMng::RewardAdsPlacement)
            .Field("testMode", &AdsServiceMng::testMode);
    }

    /// The surviving instance, or null.
    static AdsServiceMng* Instance();

    bool IsRewardAdsReady() const { return mIsRewardVideoReady; }
    /// Asks for the video whether or not one is ready; the callback replaces any earlier one.
    void ShowRewardVideo(RewardAdsCallback cb);
    /// The one way every feature pays for a video (booster, doubled battle reward, roulette spin, doubled
    /// idle reward, the infinite mode's offers). The video pays when it was watched to the end, or when the
    /// service cannot say how it ended; a video the player closed early pays nothing, as the stand-in's
    /// "Close (no reward)" says. `grant(earned)` runs as a delayed call of `owner`, `delaySeconds` of game
    /// time after the answer, on the main thread; nothing runs when the owner is gone by then, or when
    /// the show fails (the service never answers).
    void ShowRewardVideoForReward(platform::Component& owner, float delaySeconds, RewardGrant grant);
    /// Whether a video that ended this way pays.
    static bool EarnsReward(platform::services::ShowCompletionState state) {
        return state != platform::services::ShowCompletionState::SKIPPED;
    }
    void LoadAd(const std::string& placementId);

    void OnInitializationComplete() override;
    void OnInitializationFailed(platform::services::AdsInitializationError error,
                                const std::string& message) override;
    void OnAdsAdLoaded(const std::string& placementId) override;
    void OnAdsFailedToLoad(const std::string& placementId, platform::services::AdsLoadError error,
                           const std::string& message) override;
    void OnAdsShowStart(const std::string& placementId) override;
    void OnAdsShowClick(const std::string& placementId) override;
    void OnAdsShowComplete(const std::string& placementId,
                           platform::services::ShowCompletionState state) override;
    void OnAdsShowFailure(const std::string& placementId, platform::services::AdsShowError error,
                          const std::string& message) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    platform::Routine CallBackAtEndOfFrame(bool watched);
    static platform::services::RewardedVideoService& Service();

    bool mIsDuplicate = false;  ///< a later copy that is going away
    bool mInitialized = false;  ///< the service was initialized with this wrapper as its listener
};

}  // namespace GameFeatures
