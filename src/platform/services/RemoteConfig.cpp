// The remote-configuration and messaging services as the engine sees them, and their local stand-ins.
#include "platform/services/RemoteConfig.h"

namespace platform::services {
namespace {

RemoteConfigService*& InstalledRemoteConfig() {
    static RemoteConfigService* service = nullptr;
    return service;
}

MessagingService*& InstalledMessaging() {
    static MessagingService* service = nullptr;
    return service;
}

LocalRemoteConfig& LocalConfig() {
    static LocalRemoteConfig local;
    return local;
}

LocalMessaging& LocalMessages() {
    static LocalMessaging local;
    return local;
}

}  // namespace

RemoteConfigService& RemoteConfigService::Current() {
    RemoteConfigService* installed = InstalledRemoteConfig();
    return installed ? *installed : LocalConfig();
}

void RemoteConfigService::SetCurrent(RemoteConfigService* service) {
    InstalledRemoteConfig() = service;
}

// Assigns over the existing object instead of replacing it, so references from Current stay valid
// while registered values and outcomes return to their initial state.
void RemoteConfigService::RestoreLocal() {
    InstalledRemoteConfig() = nullptr;
    LocalConfig() = LocalRemoteConfig{};
}

void LocalRemoteConfig::SetDefaults(const std::map<std::string, std::string>& defaults,
                                    std::function<void()> done) {
    // Later defaults win and other keys stay: {a: 1} followed by {a: 2, b: 3} leaves a = 2 and b =
    // 3.
    for (const auto& [key, value] : defaults) mValues.insert_or_assign(key, value);
    done();
}

std::optional<std::string> LocalRemoteConfig::GetValue(std::string_view key) const {
    // The map's transparent comparator lets a string_view be looked up without building a string.
    const auto it = mValues.find(key);
    if (it == mValues.end()) return std::nullopt;
    return it->second;
}

MessagingService& MessagingService::Current() {
    MessagingService* installed = InstalledMessaging();
    return installed ? *installed : LocalMessages();
}

void MessagingService::SetCurrent(MessagingService* service) {
    InstalledMessaging() = service;
}

// Drops the subscribed handlers too, so callers must subscribe again.
void MessagingService::RestoreLocal() {
    InstalledMessaging() = nullptr;
    LocalMessages() = LocalMessaging{};
}

void LocalMessaging::Subscribe(std::function<void(const std::string& token)> onToken,
                               std::function<void(const std::string& from)> onMessage) {
    mOnToken = std::move(onToken);
    mOnMessage = std::move(onMessage);
}

void LocalMessaging::DeliverToken(const std::string& token) const {
    // Calling an empty std::function throws, so a token without a handler is dropped.
    if (mOnToken) mOnToken(token);
}

void LocalMessaging::DeliverMessage(const std::string& from) const {
    if (mOnMessage) mOnMessage(from);
}

}  // namespace platform::services
