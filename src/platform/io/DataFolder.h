// The writable folder where saves and preferences live.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class DataFolder {
  public:
    /// The folder: `given` when not empty, else $IRONVALE_DATA_DIR, else $XDG_DATA_HOME/ironvale, else
    /// $HOME/.local/share/ironvale.
    static std::filesystem::path Resolve(const std::filesystem::path& given);

    /// Sets the folder and creates it (with parents); false with *error when it cannot be created.
    static bool Set(const std::filesystem::path& folder, std::string* error = nullptr);
    /// The folder given to Set(); empty before that (or after Clear()), so nothing is written to a
    /// folder nobody chose.
    static const std::filesystem::path& Get();
    /// Forgets the folder given to Set(); tests use it to leave no folder behind for the next test.
    static void Clear();

    /// A file directly inside the folder. The name must be a plain file name (no separators, not "..").
    static std::filesystem::path File(std::string_view name);

    /// True when the name is usable by File(): not empty, no separators, not "." or "..".
    static bool IsPlainFileName(std::string_view name);
};

}  // namespace platform
