// Simulated frame time of the infinite mode at levels 10, 30, 60 and 90: the level's whole wave against a
// player's army of the same size, both on the field, one fixed step per iteration, with the units counted.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/CharactorBehavior.h"
#include "catalogue/Catalogue.h"
#include "infinite/InfiniteRules.h"
#include "infinite/InfiniteSimulation.h"
#include "infinite/InfinitiGameMng.h"
#include "infinite/PlayerTroopMng.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/io/BuildInfo.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/io/Random.h"
#include "platform/io/Resources.h"
#include "profile/PlayerProfile.h"
#include "services/AdsServiceMng.h"
#include "shell/RegisterGame.h"

namespace {

using playerProfile::PlayerProfile;

/// A data folder of the benchmark's own, removed when the program ends.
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
    PlayerProfile fresh;
    fresh.IniPlayerProfile(*platform::Resources::LoadText(PlayerProfile::DEFAULT_PROFILE));
    fresh.mInitialDone = true;
    PlayerProfile::Instance() = fresh;
}

int UnitsOnField(const platform::World& world) {
    int count = 0;
    for (const char* tag : {CELL_TAG, VIRUS_TAG}) {
        world.ForEachWithTag(tag, [&count](platform::GameObject& o) {
            if (o.GetComponent<CharactorBehavior>()) ++count;
        });
    }
    return count;
}

/// The infinite scene at a level with its wave placed and a player's army as large as the wave, the
/// player attacking.
struct Level {
    std::unique_ptr<platform::World> world;
    InfinitiGameMng* mode = nullptr;

    bool Build(int level) {
        platform::Random::Shared().Seed(11);
        world = std::make_unique<platform::World>();
        world->CreateObject(GameFeatures::AdsServiceMng::OBJECT_NAME)
            .AddComponent<GameFeatures::AdsServiceMng>();
        if (!world->Scenes().LoadSceneNow(InfinitiGameMng::SCENE_NAME)) return false;
        world->Step();
        mode = platform::FindComponentOn<InfinitiGameMng>(*world, "GamePlayObjs/InfinitiGameMng");
        if (!mode) return false;
        mode->StartRunAt(level);
        PlayerTroopMng& roster = *mode->mPlayerTroopMng.Get();
        // The player's side as a long run would have gathered it: rolled types at the level's troop level.
        const int army = 2 * mode->mNumOfEnemy;
        for (int placed = 0; placed < army;) {
            const infiniteRules::TroopGroup roll =
                infiniteRules::RollTroop(platform::Random::Shared(), level);
            placed += roster.SpawnTroop(roll.troopId, roll.level, std::min(roll.count, army - placed));
        }
        roster.GenerateRandomTroop();
        mode->StarGame();
        world->StepUntil([this] { return mode->IsWavePlaced(); }, 600.0f);
        mode->ActiveAtack();
        return true;
    }
};

void BM_InfiniteLevel(benchmark::State& state) {
    SetUpOnce();
    Level level;
    if (!level.Build(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the infinite scene could not be built");
        return;
    }
    const int unitsAtStart = UnitsOnField(*level.world);
    double slowestMs = 0.0;
    for (auto _ : state) {
        const auto before = std::chrono::steady_clock::now();
        level.world->Step();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
        slowestMs = std::max(slowestMs, ms);
    }
    state.counters["units_at_start"] = unitsAtStart;
    state.counters["units_at_end"] = UnitsOnField(*level.world);
    state.counters["wave"] = 2 * level.mode->mNumOfEnemy;
    state.counters["slowest_ms"] = slowestMs;
}

// 240 fixed steps: the first four game seconds of the clash, when the most units are on the field.
BENCHMARK(BM_InfiniteLevel)
    ->Arg(10)
    ->Arg(30)
    ->Arg(60)
    ->Arg(90)
    ->Iterations(240)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
