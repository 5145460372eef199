// The folder of recorded battles.
#include "replay/ReplayStore.h"

#include <algorithm>
#include <cstdio>

#include "platform/io/Log.h"

namespace replay {
namespace {

/// "2026-12-25T10:15:00Z" → "20261225T101500Z": sorts by time and is a safe file name.
std::string Compact(const std::string& utc) {
    std::string out;
    for (char c : utc) {
        if (c != '-' && c != ':') out += c;
    }
    return out;
}

}  // namespace

// Campaign battle 7 recorded at 2026-12-25T10:15:00Z gives the stem "20261225T101500Z-b007"; an
// endless run ends in "-endless" instead of a number.
std::filesystem::path ReplayStore::NewName(const Replay& replay) const {
    char battle[16];
    std::snprintf(battle, sizeof battle, "b%03d", replay.mBattle);
    const std::string stem =
        Compact(replay.mRecordedAt) + "-" + (replay.mMode == ENDLESS_MODE ? "endless" : battle);
    std::filesystem::path name = mFolder / (stem + EXTENSION);
    std::error_code ec;
    // A name already taken gets "-2", then "-3" and so on. If exists() fails, it returns false and
    // the loop ends with the current name.
    for (int n = 2; std::filesystem::exists(name, ec); ++n)
        name = mFolder / (stem + "-" + std::to_string(n) + EXTENSION);
    return name;
}

// A non-empty existing path is written to in place of a new name. Pruning comes after a successful
// write, so a failed one costs no older recording.
std::optional<std::filesystem::path> ReplayStore::Save(const Replay& replay, std::string* error,
                                                       const std::filesystem::path& existing) {
    std::error_code ec;
    std::filesystem::create_directories(mFolder, ec);
    if (ec) {
        if (error) *error = "cannot make '" + mFolder.string() + "': " + ec.message();
        return std::nullopt;
    }
    const std::filesystem::path file = existing.empty() ? NewName(replay) : existing;
    if (!Write(file, replay, error)) return std::nullopt;
    Prune();
    return file;
}

std::vector<std::filesystem::path> ReplayStore::List() const {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code overload, a folder that cannot be opened yields an empty list instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(mFolder, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == EXTENSION) files.push_back(entry.path());
    }
    // Directory order is unspecified, and Prune relies on the oldest coming first, which the
    // leading timestamp provides.
    std::sort(files.begin(), files.end());
    return files;
}

void ReplayStore::Prune() const {
    const std::vector<std::filesystem::path> files = List();
    if (files.size() <= KEEP) return;
    // Removes from the front until KEEP files remain: with KEEP + 2 files, indices 0 and 1 go. A
    // failed removal is logged and the loop carries on.
    for (std::size_t i = 0; i + KEEP < files.size(); ++i) {
        std::error_code ec;
        if (!std::filesystem::remove(files[i], ec))
            platform::log::Warn("old replay '" + files[i].string() + "' not removed: " + ec.message());
    }
}

}  // namespace replay
