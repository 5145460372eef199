// The folder of recorded battles: the newest ones kept, the oldest removed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "replay/ReplayFile.h"

namespace replay {

class ReplayStore {
  public:
    static constexpr std::size_t KEEP = 20;  ///< replays kept; older ones are removed
    static constexpr const char* EXTENSION = ".replay";

    explicit ReplayStore(std::filesystem::path folder) : mFolder(std::move(folder)) {}

    /// Writes a new file named by its UTC time and battle ("20261225T101500Z-b003.replay"), or over
    /// `existing` when given, then removes all but the KEEP newest. None, with *error, when it cannot.
    std::optional<std::filesystem::path> Save(const Replay& replay, std::string* error,
                                              const std::filesystem::path& existing = {});
    /// The replay files, oldest first.
    std::vector<std::filesystem::path> List() const;

  private:
    std::filesystem::path NewName(const Replay& replay) const;
    void Prune() const;

    std::filesystem::path mFolder;
};

}  // namespace replay
