// Offscreen frames of the progression screens with their live previews, drawn by the software renderer at
// 540 x 960: the troop detail with its turning, striking troop, and the formation screen with its 27
// soldiers marching into the layout on display.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/core/World.h"
#include "platform/io/BuildInfo.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Preferences.h"
#include "platform/io/Resources.h"
#include "platform/render/Media.h"
#include "platform/render/Offscreen.h"
#include "platform/render/RegisterRender.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Screen.h"
#include "progression/Forms_Menu.h"
#include "progression/ScreenSupport.h"
#include "progression/TroopsMenu.h"
#include "shell/MenuMng.h"
#include "shell/RegisterGame.h"

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
constexpr float SETTLE_SECONDS = 1.5f;  ///< the screen's slide and the first steps of its preview

/// A data folder of its own for the main scene's new player, removed at the end.
class BenchFolder {
  public:
    BenchFolder() {
        mPath = std::filesystem::temp_directory_path() /
                ("ironvale-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(mPath);
        platform::DataFolder::Set(mPath);
        platform::Preferences::Open(mPath / "prefs.json");
    }
    ~BenchFolder() {
        platform::Preferences::Close();
        platform::DataFolder::Clear();
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }

  private:
    std::filesystem::path mPath;
};

void RegisterAll() {
    platform::ComponentRegistry& registry = platform::ComponentRegistry::Global();
    RegisterGameComponents(registry);
    platform::render::RegisterRenderComponents(registry);
}

/// Loads the main scene, opens a screen with `open`, lets it settle, then times a step and a frame.
template <class Open>
void RenderScreen(benchmark::State& state, Open open) {
    platform::Resources::SetRoot(platform::SourceAssetsDir());
    platform::render::StartOffscreenMedia();
    platform::Screen::SetSize(WIDTH, HEIGHT);
    RegisterAll();
    BenchFolder folder;
    {
        platform::World world;
        if (!world.Scenes().LoadSceneNow("MainGame")) {
            state.SkipWithError("the main scene does not load");
            return;
        }
        world.StepSeconds(0.5f);
        if (!open(world)) {
            state.SkipWithError("the screen does not open");
            return;
        }
        world.StepSeconds(SETTLE_SECONDS);
        platform::render::OffscreenTarget target(WIDTH, HEIGHT);
        platform::render::Renderer renderer(target.Renderer());
        for (auto _ : state) {
            world.Step();
            renderer.Render(world);
            benchmark::DoNotOptimize(target.PixelAt(270, 300));
        }
        state.counters["figures"] = static_cast<double>(renderer.Field().DrawnCount());
    }
}

void BM_RenderTroopDetail(benchmark::State& state) {
    RenderScreen(state, [](platform::World& world) {
        MenuMng* menus = MenuMng::Instance();
        if (!menus) return false;
        menus->EnterMenu(MENU_TROOP);
        auto* troops = progression::ScreenOnCanvas<TroopsMenu>(world, "TroopMenu");
        TroopPreview* archer = troops ? troops->TileOf(1) : nullptr;
        if (!archer) return false;
        archer->OnClick();
        return true;
    });
}
BENCHMARK(BM_RenderTroopDetail)->Unit(benchmark::kMillisecond);

void BM_RenderFormPreview(benchmark::State& state) {
    RenderScreen(state, [](platform::World& world) {
        MenuMng* menus = MenuMng::Instance();
        auto* forms = progression::ScreenOnCanvas<Forms_Menu>(world, "Forms_Menu");
        if (!menus || !forms) return false;
        menus->EnterMenu(MENU_FORM);
        // The skirmish line is the widest layout: the soldiers march the furthest into it.
        forms->ShowForm(2);
        return true;
    });
}
BENCHMARK(BM_RenderFormPreview)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
