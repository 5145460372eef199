// The engine's debug log: spdlog underneath, one switch to silence it, and a capture hook for tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform::log {

enum class Level { Debug = 0, Info = 1, Warn = 2, Error = 3, Off = 4 };

/// The game's own switch (the loader's `_enableLog`): false drops every line below Error.
void SetEnabled(bool enabled);
bool Enabled();

/// The lowest level that is written; `--log-level` sets it.
void SetLevel(Level level);
Level GetLevel();
/// Parses "debug", "info", "warn", "error" or "off"; false for anything else.
bool ParseLevel(std::string_view text, Level& out);

void Debug(std::string_view line);
void Info(std::string_view line);
void Warn(std::string_view line);
void Error(std::string_view line);

/// Every line that passes the filters also goes to the sink while one is installed (tests use it
/// to fail on unexpected errors and to read the lines the game writes).
using Sink = std::function<void(Level, std::string_view)>;
void SetSink(Sink sink);

/// Sees every error line, written or not (a silenced log still tells a command why its load failed).
/// One at a time; null removes it.
using ErrorObserver = std::function<void(std::string_view)>;
void SetErrorObserver(ErrorObserver observer);

}  // namespace platform::log
