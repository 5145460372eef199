// The engine's debug log.
#include "platform/io/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>

namespace platform::log {
namespace {

// Holds the one shared state of the log, through which every line passes in Write. An error line
// goes to the observer first; then the level and the on/off switch may drop the line, and what
// remains goes to the sink and to spdlog. The setters just change this state, so they take effect
// from the next line on.
struct LogState {
    bool enabled = true;
    Level level = Level::Info;
    Sink sink;
    ErrorObserver errorObserver;
    std::shared_ptr<spdlog::logger> logger;
};

// The logger is made on the first call and kept. spdlog registers it by name and throws if that
// name is taken, so it must not be created twice.
LogState& State() {
    static LogState state;
    if (!state.logger) {
        // Diagnostics go to stderr so that JSON printed on stdout stays clean for scripts.
        state.logger = spdlog::stderr_color_st("ironvale");
        state.logger->set_pattern("[%l] %v");
        // spdlog itself lets everything through; its default level would drop Debug lines that
        // Write has already accepted.
        state.logger->set_level(spdlog::level::trace);
    }
    return state;
}

spdlog::level::level_enum ToSpd(Level level) {
    switch (level) {
        case Level::Debug:
            return spdlog::level::debug;
        case Level::Info:
            return spdlog::level::info;
        case Level::Warn:
            return spdlog::level::warn;
        case Level::Error:
            return spdlog::level::err;
        case Level::Off:
            break;
    }
    return spdlog::level::off;
}

void Write(Level level, std::string_view line) {
    LogState& state = State();
    // Comes before both filters, so the observer also sees errors that are not written.
    if (level == Level::Error && state.errorObserver) state.errorObserver(line);
    // Relies on the numeric order of Level: with Warn (2) set, Info (1) is dropped, and with Off
    // (4) even Error (3) is.
    if (level < state.level) return;
    if (!state.enabled && level < Level::Error) return;
    if (state.sink) state.sink(level, line);
    // The line is passed as an argument, not as the format, so braces in it are printed as they
    // are.
    state.logger->log(ToSpd(level), "{}", line);
}

}  // namespace

void SetEnabled(bool enabled) {
    State().enabled = enabled;
}
bool Enabled() {
    return State().enabled;
}
void SetLevel(Level level) {
    State().level = level;
}
Level GetLevel() {
    return State().level;
}

// The match is exact and case-sensitive; on failure `out` keeps its old value.
bool ParseLevel(std::string_view text, Level& out) {
    static constexpr std::pair<std::string_view, Level> NAMES[] = {
        {"debug", Level::Debug}, {"info", Level::Info}, {"warn", Level::Warn},
        {"error", Level::Error}, {"off", Level::Off},
    };
    for (const auto& [name, level] : NAMES) {
        if (name == text) {
            out = level;
            return true;
        }
    }
    return false;
}

void Debug(std::string_view line) {
    Write(Level::Debug, line);
}
void Info(std::string_view line) {
    Write(Level::Info, line);
}
void Warn(std::string_view line) {
    Write(Level::Warn, line);
}
void Error(std::string_view line) {
    Write(Level::Error, line);
}
void SetSink(Sink sink) {
    State().sink = std::move(sink);
}
void SetErrorObserver(ErrorObserver observer) {
    State().errorObserver = std::move(observer);
}

}  // namespace platform::log
