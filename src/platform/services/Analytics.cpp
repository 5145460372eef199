// The analytics service as the engine sees it, and its stand-ins.
#include "platform/services/Analytics.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "platform/io/Clock.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"

namespace platform::services {
namespace {

// Events go to whichever sink is installed, or to a shared file sink that appends one JSON object
// per line. The installed pointer is not owned, so a sink must stay alive until it is replaced or
// RestoreFileSink is called.
AnalyticsSink*& InstalledSink() {
    static AnalyticsSink* sink = nullptr;
    return sink;
}

JsonLinesAnalyticsSink& FileSink() {
    static JsonLinesAnalyticsSink sink;
    return sink;
}

}  // namespace

AnalyticsSink& AnalyticsSink::Current() {
    AnalyticsSink* installed = InstalledSink();
    return installed ? *installed : FileSink();
}

void AnalyticsSink::SetCurrent(AnalyticsSink* sink) {
    InstalledSink() = sink;
}

void AnalyticsSink::RestoreFileSink() {
    InstalledSink() = nullptr;
    // Assigning a fresh sink also resets its warning flag, so a new failure is reported again.
    FileSink() = JsonLinesAnalyticsSink{};
}

void JsonLinesAnalyticsSink::Send(const AnalyticsEvent& event) {
    const nlohmann::ordered_json line = {{"name", event.mName},
                                         {"parameter", event.mParameter},
                                         {"value", event.mValue},
                                         {"time", Clock::Current().UtcNow().ToText()}};
    const std::filesystem::path file = DataFolder::File(FILE_NAME);
    std::ofstream out;
    // The file is opened in append mode for each event and closed on return, so earlier lines
    // stay.
    if (!file.empty()) out.open(file, std::ios::binary | std::ios::app);
    if (!out) {
        // Analytics must never get in the game's way: one note, then silence.
        if (!mWarned) log::Warn("analytics events are not recorded: cannot open " + file.string());
        mWarned = true;
        return;
    }
    // Invalid UTF-8 is replaced; the default handler would throw out of Send.
    out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

}  // namespace platform::services
