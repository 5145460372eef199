// What the commands that play without touching the player's game start from: a data folder of their own
// that goes with them, and a player read from a file or made new.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "profile/PlayerProfile.h"

namespace app {

/// A folder of its own under the system's temporary folder, removed with the object, so a throw-away run
/// never reaches the player's saves. Path() is empty when none could be made.
class ThrowAwayFolder {
  public:
    /// `prefix` names the folder's kind ("ironvale-sim"); a random suffix makes it unique.
    explicit ThrowAwayFolder(std::string_view prefix);
    ~ThrowAwayFolder();
    ThrowAwayFolder(const ThrowAwayFolder&) = delete;
    ThrowAwayFolder& operator=(const ThrowAwayFolder&) = delete;
    const std::filesystem::path& Path() const { return mPath; }

  private:
    std::filesystem::path mPath;
};

/// Largest profile file read: the biggest save the loader accepts, in Base64, with room.
inline constexpr std::uintmax_t MAX_PROFILE_BYTES = 4u << 20;

/// The player of a throw-away run: the profile saved in `file`, or a new player's when `file` is empty;
/// none with a one-line reason when the file is missing, too large or not a profile.
std::optional<playerProfile::PlayerProfile> ThrowAwayProfile(const std::string& file, std::string& problem);

/// Largest preferences file read.
inline constexpr std::uintmax_t MAX_PREFERENCES_BYTES = 1u << 20;

/// The text of the preferences document in `file` (as a data folder's "prefs.json" holds it); none with a
/// one-line reason when the file is missing, too large or not a preferences document. The store is left
/// empty and in memory.
std::optional<std::string> ThrowAwayPreferences(const std::string& file, std::string& problem);

}  // namespace app
