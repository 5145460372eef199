// The preferences store (int, float, string values by key), kept as a JSON file in the data folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

/// File format: {"ints":{"k":1},"floats":{"k":0.5},"strings":{"k":"v"}}. A key has one type; setting
/// another type replaces it, and a get of the wrong type returns the default.
class Preferences {
  public:
    /// Opens (loads) the store from a file; a missing file gives an empty store; a corrupt one is
    /// recovered like a save. Called once at start with DataFolder::File("prefs.json").
    static void Open(const std::filesystem::path& file);
    /// Closes the store (drops the in-memory values; no file).
    static void Close();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Writes the store now. Every Set/Delete also saves at once, so nothing is lost on a crash; with no
    /// file open the values live in memory only.
    static bool Save();

    /// Every entry as JSON text, in the form of the file.
    static std::string Export();
    /// Closes the file and holds `text`'s entries in memory only, so nothing set afterwards reaches the
    /// player's file (a replay plays on the recorded settings). False, with the store left empty, when the
    /// text is not a preferences document.
    static bool OpenInMemory(std::string_view text);
};

}  // namespace platform
