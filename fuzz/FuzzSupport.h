// Shared set-up of the fuzz targets: a quiet log and a scratch assets and data folder of their own.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"

namespace fuzzsupport {

/// The input as text.
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// A folder of this process under the temporary folder, removed when the process ends.
class ScratchFolder {
  public:
    ScratchFolder()
        : mPath(std::filesystem::temp_directory_path() / ("ironvale-fuzz-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(mPath / "assets/GameData");
        std::filesystem::create_directories(mPath / "data");
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return mPath; }

  private:
    std::filesystem::path mPath;
};

/// The scratch assets and data folder, made once; the log is silenced with it, since every refused input
/// writes an error line.
inline const std::filesystem::path& Scratch() {
    static const ScratchFolder folder;
    static const bool ready = [] {
        platform::log::SetLevel(platform::log::Level::Off);
        platform::Resources::SetRoot(folder.Path() / "assets");
        platform::DataFolder::Set(folder.Path() / "data");
        return true;
    }();
    static_cast<void>(ready);
    return folder.Path();
}

/// Writes a resource of the scratch assets folder as "<path>.json".
inline void WriteResource(const std::string& resourcePath, std::string_view text) {
    const std::filesystem::path file = Scratch() / "assets" / (resourcePath + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

/// Writes a file of the scratch data folder.
inline std::filesystem::path WriteDataFile(const std::string& name, std::string_view text) {
    const std::filesystem::path file = Scratch() / "data" / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return file;
}

}  // namespace fuzzsupport
