// What recording a battle costs: the same campaign battle played headless with and without the state hash a
// replay takes every 60 frames (the recorder's one piece of work that grows with the battle), per frame.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "campaign/BattleSimulation.h"
#include "catalogue/Catalogue.h"
#include "platform/io/BuildInfo.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/io/Resources.h"
#include "profile/PlayerProfile.h"
#include "replay/ReplaySystem.h"
#include "shell/RegisterGame.h"

namespace {

using playerProfile::PlayerProfile;

/// A data folder of the benchmark's own, removed at the end, so no save of the player's is touched.
class ScratchDataFolder {
  public:
    ScratchDataFolder() {
        std::string name = (std::filesystem::temp_directory_path() / "ironvale-bench-XXXXXX").string();
        if (::mkdtemp(name.data())) mPath = name.c_str();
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

/// Assets, catalogues, components and preferences saving into `dataFolder`.
void SetUp(const std::filesystem::path& dataFolder) {
    platform::log::SetEnabled(false);
    platform::Resources::SetRoot(platform::SourceAssetsDir());
    if (!dataFolder.empty()) platform::DataFolder::Set(dataFolder);
    platform::Preferences::Open(platform::DataFolder::File("prefs.json"));
    catalogue::LoadAll();
    RegisterGameComponents(platform::ComponentRegistry::Global());
}

/// Battle range(0), hashed every range(1) frames (0: never); frames per CPU second.
void BM_BattleFrames(benchmark::State& state) {
    campaignSim::SimOptions options;
    options.mBattle = static_cast<int>(state.range(0));
    options.mSeed = 7;
    options.mHashEvery = static_cast<int>(state.range(1));
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PlayerProfile fresh;
        fresh.IniPlayerProfile(*platform::Resources::LoadText(PlayerProfile::DEFAULT_PROFILE));
        fresh.mInitialDone = true;
        fresh.mCurrentBattleID = options.mBattle;
        PlayerProfile::Instance() = fresh;
        platform::Preferences::DeleteAll();
        state.ResumeTiming();
        const campaignSim::SimResult result = campaignSim::RunBattle(options);
        frames += result.mFrames;
        benchmark::DoNotOptimize(result.mHashes.data());
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_BattleFrames)
    ->Args({10, 0})
    ->Args({10, replay::ReplaySystem::HASH_EVERY})
    ->Args({10, 1})
    ->Args({60, 0})
    ->Args({60, replay::ReplaySystem::HASH_EVERY})
    ->Args({60, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(3);

}  // namespace

// The data folder lives in main's scope: closing the preferences from a static destructor would reach the
// preferences' own store after it was destroyed at exit.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ScratchDataFolder folder;
    SetUp(folder.Path());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
