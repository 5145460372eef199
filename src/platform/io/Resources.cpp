// Read-only game resources by path.
#include "platform/io/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/io/BuildInfo.h"
#include "platform/io/Log.h"

namespace platform {
namespace {

// Maps a resource path to a regular file under one process-wide root and reads it whole. SetRoot
// has to run before lookups: while the root is empty, StaysInside cannot resolve it and FilePath
// finds nothing. Locate only proposes a folder and leaves storing it to the caller.
std::filesystem::path& RootPath() {
    static std::filesystem::path root;
    return root;
}

// Judges the text alone, without touching the disk: "a/../b" is refused although it would stay
// inside, while "a..b" passes because only a whole component equal to ".." counts.
bool IsSafe(std::string_view resourcePath) {
    if (resourcePath.empty()) return false;
    std::filesystem::path p{std::string(resourcePath)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

/// Whether the file, once every symlink is followed, still lies inside the assets folder: a link from
/// inside to elsewhere would let a data file read anything the player can.
bool StaysInside(const std::filesystem::path& root, const std::filesystem::path& file) {
    std::error_code ec;
    // The root is resolved too, so an assets folder that is itself reached through a symlink still
    // matches its files.
    const std::filesystem::path realRoot = std::filesystem::canonical(root, ec);
    if (ec) return false;
    const std::filesystem::path realFile = std::filesystem::canonical(file, ec);
    if (ec) return false;
    auto r = realRoot.begin();
    auto f = realFile.begin();
    // Comparing component by component keeps "/data/assets2/x" out of "/data/assets", which a
    // plain text prefix test would let in.
    for (; r != realRoot.end(); ++r, ++f) {
        if (f == realFile.end() || *r != *f) return false;
    }
    return true;
}

bool IsAssetsFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    return !dir.empty() && std::filesystem::is_directory(dir / "GameData", ec);
}

}  // namespace

void Resources::SetRoot(const std::filesystem::path& root) {
    RootPath() = root;
}
const std::filesystem::path& Resources::Root() {
    return RootPath();
}

std::filesystem::path Resources::ExecutablePath(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self;
    return argv0 ? std::filesystem::path(argv0) : std::filesystem::path();
}

std::filesystem::path Resources::Locate(const std::filesystem::path& given,
                                        const std::filesystem::path& exe) {
    // An explicit folder, like the environment variable below, is returned unchecked; only the
    // guesses after them must contain "GameData".
    if (!given.empty()) return given;
    if (const char* env = std::getenv("IRONVALE_ASSETS"); env && *env) return env;
    if (!exe.empty()) {
        std::error_code ec;
        std::filesystem::path dir = std::filesystem::weakly_canonical(exe, ec).parent_path();
        // For "/usr/bin/ironvale" the second step finds "/usr/share/ironvale/assets". The count
        // ends the climb, since the parent of "/" is "/" again and never becomes empty.
        for (int up = 0; up < 4 && !dir.empty(); ++up) {
            if (IsAssetsFolder(dir / "assets")) return dir / "assets";
            if (IsAssetsFolder(dir / "share/ironvale/assets")) return dir / "share/ironvale/assets";
            dir = dir.parent_path();
        }
    }
    std::filesystem::path source = platform::SourceAssetsDir();
    if (IsAssetsFolder(source)) return source;
    return {};
}

std::optional<std::filesystem::path> Resources::FilePath(std::string_view resourcePath) {
    if (!IsSafe(resourcePath)) return std::nullopt;
    // Templates keep their own folder, so "Towers/EnemySpawner" is also looked for under "Templates".
    std::error_code ec;
    for (const std::filesystem::path& folder : {Root(), Root() / "Templates"}) {
        const std::filesystem::path base = folder / std::string(resourcePath);
        for (const char* ext : {"", ".json", ".txt"}) {
            std::filesystem::path candidate = base;
            // Appends to the name instead of replacing an extension: "a.b" becomes "a.b.json".
            candidate += ext;
            if (!std::filesystem::is_regular_file(candidate, ec)) continue;
            if (StaysInside(Root(), candidate)) return candidate;
            log::Error("resource \"" + std::string(resourcePath) + "\" is refused: " + candidate.string() +
                       " leads outside the assets folder");
            // A refused link ends the search, so later extensions and "Templates" are not tried.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath) {
    auto file = FilePath(resourcePath);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit on `text`, not on `in`, so it yields an empty string rather
    // than none.
    if (in.bad()) return std::nullopt;
    return text.str();
}

}  // namespace platform
