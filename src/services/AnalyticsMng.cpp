// The game's wrapper of the analytics, messaging and remote-configuration services.
#include "services/AnalyticsMng.h"

#include <map>

#include "platform/io/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/RemoteConfig.h"
#include "services/AnalyticsEvents.h"

namespace GameFeatures {
namespace {

namespace events = analyticsEvent;
namespace services = platform::services;

// Turns game happenings into a name, a parameter and a whole number, and hands each triple to the
// current analytics sink. Apart from that, Init starts a chain of completions: the dependency
// check, then the messaging subscription and the remote defaults, then the fetch, whose outcome is
// only logged. Each step of that chain goes through Post, so one setting decides where it all
// runs. Logging does not wait for the chain and works even if the dependency check fails.
std::string Joined(std::string_view prefix, int number) {
    return std::string(prefix) + std::to_string(number);
}

/// No game feature reads a remote value yet, so no key has a default to register.
const std::map<std::string, std::string>& RemoteDefaults() {
    static const std::map<std::string, std::string> defaults;
    return defaults;
}

}  // namespace

AnalyticsMng& AnalyticsMng::Instance() {
    static AnalyticsMng instance;
    return instance;
}

void AnalyticsMng::LogEvent(std::string_view name, std::string_view parameter, int value) {
    services::AnalyticsSink::Current().Send({std::string(name), std::string(parameter), value});
}

// Level 12 sends "UserProcess", "UnlockLvl", 12. The two texts come from the class's own
// constants, and AnalyticsEvents.h repeats them, so a rename has to change both places.
void AnalyticsMng::LogLvlUnlockEvent(int level) {
    LogEvent(EVENT_USER_PROCESS, EVENT_PARAM_UNLOCK_LVL, level);
}

// The level goes into both the name and the value: level 7 sends "Fail_Lvl_7", "Lvl", 7.
void AnalyticsMng::LogLvlLoseEvent(int level) {
    LogEvent(Joined(events::FAIL_LVL, level), events::PARAM_LVL, level);
}

void AnalyticsMng::LogUserPassTut() {
    LogEvent(events::TUTORIAL_DONE, events::PARAM_LVL, 1);
}

// The id travels in the parameter and the value is a fixed 1: troop 5 sends "TroopUnlock", "ID_5",
// 1.
void AnalyticsMng::LogUserUnlockTroop(int troopId) {
    LogEvent(events::TROOP_UNLOCK, Joined(events::PARAM_ID, troopId), 1);
}

void AnalyticsMng::LogUserUnlockPortal(int portalId) {
    LogEvent(events::PORTAL_UNLOCK, Joined(events::PARAM_ID, portalId), 1);
}

void AnalyticsMng::LogUserPlayRolette(int rewardId, int rewarValue) {
    LogEvent(events::PLAY_ROULETTE, Joined(events::PARAM_REWARD, rewardId), rewarValue);
}

void AnalyticsMng::LogUserPlayDoneDailyMission(int rewardId, int rewarValue) {
    LogEvent(events::DAILY_MISSION, Joined(events::PARAM_REWARD, rewardId), rewarValue);
}

void AnalyticsMng::LogUserUnlockForm(int id) {
    LogEvent(events::UNLOCK_FORM, Joined(events::PARAM_FORM, id), 1);
}

void AnalyticsMng::Init(MainThreadPost post) {
    // Stored before the check starts, because a service that completes at once calls Post from
    // inside CheckDependencies.
    mPost = std::move(post);
    services::RemoteConfigService::Current().CheckDependencies(
        [this](int status) { Post([this, status] { OnDependencies(status); }); });
}

void AnalyticsMng::OnDependencies(int status) {
    if (status != services::DEPENDENCIES_AVAILABLE) {
        // Events still go to the analytics service; only messaging and remote values stay off.
        platform::log::Error("Could not resolve all service dependencies: status " + std::to_string(status));
        return;
    }
    mServicesReady = true;
    platform::log::Debug("Services available: starting messaging and remote configuration");
    services::MessagingService::Current().Subscribe(
        [](const std::string&) { platform::log::Debug("Received Registration Token"); },
        [](const std::string& from) { platform::log::Debug("Received a new message from: " + from); });
    StartRemoteConfig();
}

void AnalyticsMng::StartRemoteConfig() {
    // The fetch is started only from the completion of SetDefaults. Both completions pass through
    // Post, so the fetch request and OnFetched run where the caller of Init wants them.
    services::RemoteConfigService::Current().SetDefaults(RemoteDefaults(), [this] {
        Post([this] {
            services::RemoteConfigService::Current().FetchAndActivate(
                [this] { Post([this] { OnFetched(); }); });
        });
    });
}

void AnalyticsMng::OnFetched() {
    // The completion carries no result of its own, so the outcome is read back from the service.
    const services::FetchInfo fetch = services::RemoteConfigService::Current().LastFetch();
    switch (fetch.mStatus) {
        case services::FetchStatus::Success:
            platform::log::Debug("Remote data loaded and ready");
            break;
        case services::FetchStatus::Pending:
            platform::log::Info("Latest Fetch call still pending.");
            break;
        case services::FetchStatus::Throttled:
            platform::log::Info("Fetch throttled until " + fetch.mThrottledUntil.ToText());
            break;
        case services::FetchStatus::Failure:
            platform::log::Info("Fetch failed for unknown reason");
            break;
    }
}

// With no mPost the work runs inside this call, so a caller must have its state ready before
// posting.
void AnalyticsMng::Post(std::function<void()> work) const {
    if (mPost) {
        mPost(std::move(work));
    } else {
        work();
    }
}

}  // namespace GameFeatures
