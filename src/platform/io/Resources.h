// Read-only game resources by path ("GameData/BattleConfig/BattleConfig") from the assets folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class GameObject;
struct Vector3;
struct Quaternion;

class Resources {
  public:
    /// The assets folder every resource path is relative to.
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();
    /// The running executable's own path (the link the system keeps for the process), else `argv0`: a
    /// game started from PATH as plain "ironvale" still finds the assets installed beside it.
    static std::filesystem::path ExecutablePath(const char* argv0);

    /// Finds the assets folder: the given one, else $IRONVALE_ASSETS, else "assets" beside or above the
    /// executable, else the source tree's. Returns an empty path when none exists.
    static std::filesystem::path Locate(const std::filesystem::path& given, const std::filesystem::path& exe);

    /// The file behind a resource path: the path as it is, or with ".json" or ".txt" added (resource
    /// paths carry no extension), in the assets folder or else in its "Templates" folder. None when the path
    /// is unsafe (absolute, or climbing out with ".."), when the file behind its symlinks lies outside the
    /// assets folder (an error says so), or when no such file exists.
    static std::optional<std::filesystem::path> FilePath(std::string_view resourcePath);

    /// The whole text of a resource, or none when it does not exist or cannot be read.
    static std::optional<std::string> LoadText(std::string_view resourcePath);

    /// A copy of the template document at the path, at a world position and rotation, under `parent`
    /// (a root when null), in the current world. Null with a logged error when the template is missing
    /// or bad. (Defined with the documents in core.)
    static GameObject* Instantiate(std::string_view resourcePath, const Vector3& position,
                                   const Quaternion& rotation, GameObject* parent = nullptr);
    static GameObject* Instantiate(std::string_view resourcePath, GameObject* parent = nullptr);
};

}  // namespace platform
