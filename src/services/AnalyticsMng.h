// The game's wrapper of the analytics, messaging and remote-configuration services.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace GameFeatures {

/// Hands a service completion to the main thread. The default runs it at once, which is right as long
/// as the services complete on the main thread (the local stand-ins do).
using MainThreadPost = std::function<void(std::function<void()>)>;

class AnalyticsMng {
  public:
    static AnalyticsMng& Instance();

    static constexpr std::string_view EVENT_USER_PROCESS = "UserProcess";  ///< event of a battle unlock
    static constexpr std::string_view EVENT_PARAM_UNLOCK_LVL = "UnlockLvl";
    static constexpr std::string_view EVENT_PARAM_FAIL_LVL = "FailLvl";  ///< no event uses it

    /// Sends at once, whether or not Init has finished.
    void LogEvent(std::string_view name, std::string_view parameter, int value);
    void LogLvlUnlockEvent(int level);
    void LogLvlLoseEvent(int level);
    void LogUserPassTut();
    void LogUserUnlockTroop(int troopId);
    void LogUserUnlockPortal(int portalId);
    void LogUserPlayRolette(int rewardId, int rewarValue);
    void LogUserPlayDoneDailyMission(int rewardId, int rewarValue);
    void LogUserUnlockForm(int id);

    /// Starts the services: dependency check, then messaging and remote configuration. Completions
    /// continue through `post`; a real service's scheduler passes its main-thread queue here.
    void Init(MainThreadPost post = {});

    /// The dependency check reported every service available.
    bool ServicesReady() const { return mServicesReady; }

  private:
    void OnDependencies(int status);
    void StartRemoteConfig();
    void OnFetched();
    void Post(std::function<void()> work) const;

    MainThreadPost mPost;         ///< carries completions to the main thread; empty = run at once
    bool mServicesReady = false;  ///< the dependency check succeeded this run
};

}  // namespace GameFeatures
