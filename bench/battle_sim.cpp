// Wall time and frames per second of whole campaign battles played headless by the autopilot, as `ironvale
// sim` plays them, for an early, a middle and a late battle.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "campaign/BattleSimulation.h"
#include "catalogue/Catalogue.h"
#include "platform/io/BuildInfo.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/io/Resources.h"
#include "profile/PlayerProfile.h"
#include "shell/RegisterGame.h"

namespace {

using playerProfile::PlayerProfile;

/// A data folder of the benchmark's own, removed when the program ends, so no save of the player's is
/// touched.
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

/// Assets, catalogues, components and the scratch data folder, once.
void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    static ScratchDataFolder folder;
    platform::log::SetEnabled(false);
    platform::Resources::SetRoot(platform::SourceAssetsDir());
    if (!folder.Path().empty()) platform::DataFolder::Set(folder.Path());
    platform::Preferences::Open(platform::DataFolder::File("prefs.json"));
    catalogue::LoadAll();
    RegisterGameComponents(platform::ComponentRegistry::Global());
}

/// A new player who has reached the battle, as `ironvale sim` plays it without a data folder.
void FreshPlayerAt(int battle) {
    PlayerProfile fresh;
    fresh.IniPlayerProfile(*platform::Resources::LoadText(PlayerProfile::DEFAULT_PROFILE));
    fresh.mInitialDone = true;
    fresh.mCurrentBattleID = battle;
    PlayerProfile::Instance() = fresh;
    platform::Preferences::DeleteAll();
}

void BM_CampaignBattle(benchmark::State& state) {
    SetUpOnce();
    campaignSim::SimOptions options;
    options.mBattle = static_cast<int>(state.range(0));
    options.mSeed = 7;
    campaignSim::SimResult result;
    for (auto _ : state) {
        state.PauseTiming();
        FreshPlayerAt(options.mBattle);
        state.ResumeTiming();
        result = campaignSim::RunBattle(options);
        benchmark::DoNotOptimize(result.mFrames);
    }
    state.counters["frames"] = static_cast<double>(result.mFrames);
    state.counters["game_s"] = result.mGameSeconds;
    state.counters["won"] = result.mWon ? 1.0 : 0.0;
    state.counters["game_s_per_wall_s"] = benchmark::Counter(
        result.mGameSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(result.mFrames) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

BENCHMARK(BM_CampaignBattle)->Arg(1)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
