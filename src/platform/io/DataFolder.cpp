// The writable folder where saves and preferences live.
#include "platform/io/DataFolder.h"

#include <cstdlib>
#include <system_error>

#include "platform/io/Log.h"

namespace platform {
namespace {

// Finds the writable data folder, remembers it in one process-wide path and builds paths for files
// directly inside it. Resolve only computes a candidate from the argument or the environment; Set
// creates that folder and stores it. File reads the stored path, so it yields an empty path until
// a Set has succeeded, and again after Clear.
std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

// getenv returns null for an unset variable; turning that into an empty string lets Resolve treat
// unset and empty alike and move on to its next choice.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

std::filesystem::path DataFolder::Resolve(const std::filesystem::path& given) {
    if (!given.empty()) return given;
    if (std::string dir = Env("IRONVALE_DATA_DIR"); !dir.empty()) return dir;
    // The XDG rules ask to ignore a relative XDG_DATA_HOME.
    if (std::filesystem::path xdg = Env("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / "ironvale";
    if (std::string home = Env("HOME"); !home.empty()) {
        return std::filesystem::path(home) / ".local" / "share" / "ironvale";
    }
    // With no usable variable the result is empty, which Set refuses with "no data folder given".
    return {};
}

bool DataFolder::Set(const std::filesystem::path& folder, std::string* error) {
    if (folder.empty()) {
        if (error) *error = "no data folder given";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The return value of create_directories is not used, because it is false for a folder that
    // already exists; the error code and this check decide instead.
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        if (error) *error = "cannot create data folder " + folder.string() + (ec ? ": " + ec.message() : "");
        return false;
    }
    // Stored only after the checks pass, so a failed Set leaves the previous folder in force.
    Folder() = folder;
    return true;
}

const std::filesystem::path& DataFolder::Get() {
    return Folder();
}

void DataFolder::Clear() {
    Folder().clear();
}

bool DataFolder::IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Both separators are refused on every platform, so "a\b" fails even where a backslash is
    // legal in a name.
    return name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::filesystem::path DataFolder::File(std::string_view name) {
    // An empty path makes every later read or write fail instead of touching a file outside the folder.
    if (!IsPlainFileName(name)) {
        log::Warn("data file name refused (not a plain file name): " + std::string(name));
        return {};
    }
    const std::filesystem::path& folder = Get();
    if (folder.empty()) {
        log::Warn("no data folder set: " + std::string(name) + " cannot be read or written");
        return {};
    }
    return folder / std::string(name);
}

}  // namespace platform
