// The game as the benchmarks that play it need it: the source assets, the catalogues, every component, and
// a data folder of the benchmark's own (removed when the program ends, so no save of the player's is
// touched) with a new player in it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "platform/io/BuildInfo.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/io/Resources.h"
#include "profile/PlayerProfile.h"
#include "shell/RegisterGame.h"

namespace benchgame {

/// A temporary folder, removed with everything in it when the object goes.
class ScratchDataFolder {
  public:
    ScratchDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ironvale-bench-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data())) mPath = name.data();
    }
    ~ScratchDataFolder() {
        platform::Preferences::Close();
        platform::DataFolder::Clear();
        std::error_code ec;
        if (!mPath.empty()) std::filesystem::remove_all(mPath, ec);
    }
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;
    const std::filesystem::path& Path() const { return mPath; }

  private:
    std::filesystem::path mPath;
};

/// A new player who has reached the battle, as `ironvale sim` plays without a data folder.
inline void FreshPlayerAt(int battle) {
    playerProfile::PlayerProfile fresh;
    fresh.IniPlayerProfile(*platform::Resources::LoadText(playerProfile::PlayerProfile::DEFAULT_PROFILE));
    fresh.mInitialDone = true;
    fresh.mCurrentBattleID = battle;
    playerProfile::PlayerProfile::Instance() = fresh;
    platform::Preferences::DeleteAll();
}

/// Assets, catalogues, components, the scratch data folder and a new player at battle 1, once.
inline void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    // The folder closes the preferences when the program ends: their store must be made first, so that
    // it is destroyed after the folder and not before.
    platform::Preferences::Close();
    static ScratchDataFolder folder;
    platform::log::SetEnabled(false);
    platform::Resources::SetRoot(platform::SourceAssetsDir());
    if (!folder.Path().empty()) platform::DataFolder::Set(folder.Path());
    platform::Preferences::Open(platform::DataFolder::File("prefs.json"));
    catalogue::LoadAll();
    RegisterGameComponents(platform::ComponentRegistry::Global());
    FreshPlayerAt(1);
}

}  // namespace benchgame
