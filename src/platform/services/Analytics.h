// The analytics service as the engine sees it: named events with one integer parameter, and its stand-ins.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::services {

struct AnalyticsEvent {
    std::string mName;        ///< event name ("UserProcess")
    std::string mParameter;   ///< its one parameter's name ("UnlockLvl")
    std::int32_t mValue = 0;  ///< the parameter's value

    bool operator==(const AnalyticsEvent&) const = default;
};

/// Where events go. Sending never blocks on the network and never fails the caller.
class AnalyticsSink {
  public:
    virtual ~AnalyticsSink() = default;
    virtual void Send(const AnalyticsEvent& event) = 0;

    /// The sink in use: the JSON-lines file unless a test or tool installed another.
    static AnalyticsSink& Current();
    /// The sink must outlive its installation; nullptr restores the JSON-lines file.
    static void SetCurrent(AnalyticsSink* sink);
    /// Uninstalls any sink and starts the JSON-lines file afresh (its one warning may come again): a
    /// fresh start, with no event of the old sink pending.
    static void RestoreFileSink();
};

/// Appends one JSON object per line to "analytics.jsonl" in the data folder:
/// {"name":..., "parameter":..., "value":..., "time":"2026-12-23T10:49:54Z"} (UTC).
class JsonLinesAnalyticsSink final : public AnalyticsSink {
  public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    void Send(const AnalyticsEvent& event) override;

  private:
    bool mWarned = false;  ///< the file could not be opened and this was logged once
};

/// Keeps every event in memory, for tests and tools that check what was reported.
class RecordingAnalyticsSink final : public AnalyticsSink {
  public:
    void Send(const AnalyticsEvent& event) override { mEvents.push_back(event); }
    std::vector<AnalyticsEvent> mEvents;  ///< in the order sent
};

}  // namespace platform::services
