// The remote-configuration and messaging services as the engine sees them, and their local stand-ins.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/Clock.h"

namespace platform::services {

/// Status of the service dependency check: 0 means every service is available.
inline constexpr int DEPENDENCIES_AVAILABLE = 0;

enum class FetchStatus {
    Success,    ///< the fetched values are current
    Pending,    ///< a fetch is still under way
    Throttled,  ///< the service refused to fetch until mThrottledUntil
    Failure,    ///< failed for another reason
};

struct FetchInfo {
    FetchStatus mStatus = FetchStatus::Success;
    DateTime mThrottledUntil;  ///< UTC end of the throttling; meaningful only when Throttled
};

/// Every completion may come from another thread on a real service; callers carry it back to the main
/// thread before touching game state.
class RemoteConfigService {
  public:
    virtual ~RemoteConfigService() = default;
    /// Checks (and where possible fixes) the service's dependencies; reports a status.
    virtual void CheckDependencies(std::function<void(int status)> done) = 0;
    virtual void SetDefaults(const std::map<std::string, std::string>& defaults,
                             std::function<void()> done) = 0;
    virtual void FetchAndActivate(std::function<void()> done) = 0;
    virtual FetchInfo LastFetch() const = 0;
    /// The current value of a key: fetched, else its default; none for an unknown key.
    virtual std::optional<std::string> GetValue(std::string_view key) const = 0;

    static RemoteConfigService& Current();
    /// The service must outlive its installation; nullptr restores the local stand-in.
    static void SetCurrent(RemoteConfigService* service);
    /// Uninstalls any service and puts a fresh local stand-in in its place: a fresh start, with no caller
    /// waiting on the old one.
    static void RestoreLocal();
};

/// No network: completes at once, on the caller's thread, with the outcome its fields say.
class LocalRemoteConfig final : public RemoteConfigService {
  public:
    void CheckDependencies(std::function<void(int status)> done) override { done(mDependencyStatus); }
    void SetDefaults(const std::map<std::string, std::string>& defaults, std::function<void()> done) override;
    void FetchAndActivate(std::function<void()> done) override { done(); }
    FetchInfo LastFetch() const override { return mFetchOutcome; }
    std::optional<std::string> GetValue(std::string_view key) const override;

    int mDependencyStatus = DEPENDENCIES_AVAILABLE;           ///< what CheckDependencies reports
    FetchInfo mFetchOutcome;                                  ///< what every fetch ends with
    std::map<std::string, std::string, std::less<>> mValues;  ///< the defaults registered so far
};

/// Push messaging: a registration token and received messages.
class MessagingService {
  public:
    virtual ~MessagingService() = default;
    /// Replaces the handlers; either may be empty.
    virtual void Subscribe(std::function<void(const std::string& token)> onToken,
                           std::function<void(const std::string& from)> onMessage) = 0;

    static MessagingService& Current();
    /// The service must outlive its installation; nullptr restores the local stand-in.
    static void SetCurrent(MessagingService* service);
    /// Uninstalls any service and puts a fresh local stand-in in its place: a fresh start, with no caller
    /// waiting on the old one.
    static void RestoreLocal();
};

/// Nothing arrives on its own; a test or tool delivers tokens and messages by hand.
class LocalMessaging final : public MessagingService {
  public:
    void Subscribe(std::function<void(const std::string& token)> onToken,
                   std::function<void(const std::string& from)> onMessage) override;
    void DeliverToken(const std::string& token) const;
    void DeliverMessage(const std::string& from) const;

  private:
    std::function<void(const std::string&)> mOnToken;    ///< the subscriber's token handler
    std::function<void(const std::string&)> mOnMessage;  ///< the subscriber's message handler
};

}  // namespace platform::services
