// Throw-away data folders and players.
#include "app/ThrowAway.h"

#include <cstdlib>

#include "platform/io/Preferences.h"
#include "platform/io/Resources.h"
#include "platform/io/SaveFile.h"
#include "profile/ProfileCodec.h"

namespace app {

// Any failure leaves mPath empty, which callers see through Path() and the destructor takes as
// nothing to remove.
ThrowAwayFolder::ThrowAwayFolder(std::string_view prefix) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return;
    // mkdtemp makes the folder with a name nobody else holds, readable by this user only.
    std::string name = (base / (std::string(prefix) + "-XXXXXX")).string();
    // The six X are overwritten in place, so `name` is the real path only after the call
    // succeeded.
    if (::mkdtemp(name.data())) mPath = name.c_str();
}

ThrowAwayFolder::~ThrowAwayFolder() {
    std::error_code ec;
    // The error_code form reports a failed removal in `ec`, which is ignored, instead of throwing
    // out of a destructor.
    if (!mPath.empty()) std::filesystem::remove_all(mPath, ec);
}

std::optional<playerProfile::PlayerProfile> ThrowAwayProfile(const std::string& file, std::string& problem) {
    using playerProfile::PlayerProfile;
    if (file.empty()) {
        const std::optional<std::string> defaults =
            platform::Resources::LoadText(PlayerProfile::DEFAULT_PROFILE);
        if (!defaults) {
            problem = "the default profile resource is missing";
            return std::nullopt;
        }
        PlayerProfile fresh;
        fresh.IniPlayerProfile(*defaults);
        return fresh;
    }
    std::error_code ec;
    // Tested left to right: `ec` comes last so that it also covers a failing file_size. The size
    // is checked before reading, so an oversized file is never loaded; exactly 4194304 bytes still
    // pass.
    if (!std::filesystem::is_regular_file(file, ec) ||
        std::filesystem::file_size(file, ec) > MAX_PROFILE_BYTES || ec) {
        problem = "'" + file + "' is not a readable file of at most 4 MiB";
        return std::nullopt;
    }
    const std::optional<std::string> text = platform::savefile::ReadText(file);
    if (!text) {
        problem = "'" + file + "' cannot be read";
        return std::nullopt;
    }
    std::optional<PlayerProfile> profile = playerProfile::DecodeProfileText(*text, &problem);
    // Wraps whatever reason the decoder left in `problem`; the new string is complete before it
    // replaces the old one.
    if (!profile) problem = "'" + file + "' is not a profile (" + problem + ")";
    return profile;
}

std::optional<std::string> ThrowAwayPreferences(const std::string& file, std::string& problem) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) ||
        std::filesystem::file_size(file, ec) > MAX_PREFERENCES_BYTES || ec) {
        problem = "'" + file + "' is not a readable file of at most 1 MiB";
        return std::nullopt;
    }
    std::optional<std::string> text = platform::savefile::ReadText(file);
    if (!text) {
        problem = "'" + file + "' cannot be read";
        return std::nullopt;
    }
    const bool valid = platform::Preferences::OpenInMemory(*text);
    // Opening the text served only to check it. The store is emptied before the result is looked
    // at, so a refused file leaves nothing behind either, and the caller gets the text rather than
    // an open store.
    platform::Preferences::DeleteAll();
    if (!valid) {
        problem = "'" + file + "' is not a preferences file";
        return std::nullopt;
    }
    return text;
}

}  // namespace app
