// Crash-safe writing and self-healing loading of save files and preferences.
#pragma once

// The whole JSON library, not its forward declarations: Loaded holds an optional value, and every user
// of this header reads it.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/Log.h"

namespace platform::savefile {

/// Writes the whole content safely: a uniquely named temporary file in the same folder, written,
/// fsync'd, then the current file (if any) is hard-linked/copied to `<file>.bak` (the previous good
/// version), then the temporary is renamed over the file, then the folder is fsync'd. False with *error
/// on failure, and the old file is untouched.
bool WriteAtomic(const std::filesystem::path& file, std::string_view content, std::string* error = nullptr);

/// Logs a failed write at `level`, but only the first since the last write that succeeded: a data folder
/// that turned read-only or full is said once, not at every save of the run. Later ones are Info lines.
void ReportWriteFailure(log::Level level, const std::string& line);
/// As if the last write had succeeded (a fixture starting afresh).
void ForgetReportedFailure();

/// Reads a whole file; none when it does not exist or cannot be read.
std::optional<std::string> ReadText(const std::filesystem::path& file);

/// Turns stored text into the record's JSON; none when it does not decode.
using Decoder = std::function<std::optional<nlohmann::ordered_json>(std::string_view text)>;

enum class Source { File, Backup, None };

struct Loaded {
    std::optional<nlohmann::ordered_json> value;  ///< none: the caller falls back to its default
    Source source = Source::None;
};

/// Loads `file` with `decode`. A file that exists but does not decode is moved aside to
/// "<file>.corrupt-<UTC time as YYYYMMDDTHHMMSSZ>" (never deleted or overwritten: "-1", "-2"... is added
/// if taken), then "<file>.bak" is tried the same way, and when both fail value is none. Exactly one
/// warning line says what happened, naming the files, whenever anything was moved aside or the backup
/// was used. A missing file (and missing backup) is not a warning: value none, Source::None.
/// Stale temporary files of `file` (left by a save killed mid-write) are removed first.
Loaded LoadWithRecovery(const std::filesystem::path& file, const Decoder& decode);

/// What LoadWithRecovery would load, with nothing on disk moved, removed or written: for commands that
/// only look. *damage says in one line what LoadWithRecovery would repair; empty when nothing.
Loaded ReadWithoutRepair(const std::filesystem::path& file, const Decoder& decode, std::string* damage);

/// Removes the temporary files a killed WriteAtomic of `file` left beside it; the number removed.
int RemoveStaleTemporaries(const std::filesystem::path& file);

/// The save-file text format of the game: Base64 of the UTF-8 JSON text (dump() with no indentation,
/// keys in insertion order).
std::string EncodeRecord(const nlohmann::ordered_json& record);

/// Base64-decodes (at most 1 MiB of decoded bytes) and ParseChecked's the JSON; none on failure.
std::optional<nlohmann::ordered_json> DecodeRecord(std::string_view text);

}  // namespace platform::savefile
