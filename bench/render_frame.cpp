// One offscreen frame of a battlefield with 200 figures of both sides, drawn by the software renderer.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/fx/Figure.h"
#include "platform/io/Resources.h"
#include "platform/render/Media.h"
#include "platform/render/Offscreen.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Screen.h"

namespace {

constexpr int FIGURES = 200;
constexpr std::array<const char*, 5> PLAYER_KINDS{"spearman", "archer", "swordsman", "horseman", "mage"};
constexpr std::array<const char*, 5> ORC_KINDS{"orc_grunt", "orc_archer", "orc_berserker", "orc_hogrider",
                                               "orc_shaman"};
constexpr std::array<const char*, 4> STATES{"Run", "Atk1", "Idle", "TakeDame"};

/// Two armies of 100 meeting in the middle of the field, each unit in one of the common states.
void Populate(platform::World& world) {
    for (int i = 0; i < FIGURES; ++i) {
        const bool enemy = i % 2 == 1;
        const int rank = i / 2;
        platform::GameObject& unit = world.CreateObject("Unit");
        unit.SetTag(enemy ? "VIRUS_TAG" : "CELL_TAG");
        const float x = -12.0f + static_cast<float>(rank % 12) * 2.2f;
        const float z = 40.0f + (enemy ? 1.0f : -1.0f) * (1.5f + static_cast<float>(rank / 12) * 1.8f);
        unit.GetTransform().SetPosition({x, 0.0f, z});
        unit.GetTransform().SetLocalEulerAngles({0.0f, enemy ? 180.0f : 0.0f, 0.0f});
        auto& figure = unit.AddComponent<platform::Figure>();
        figure.mKind = enemy ? ORC_KINDS[static_cast<std::size_t>(rank % 5)]
                             : PLAYER_KINDS[static_cast<std::size_t>(rank % 5)];
        figure.mPalette = enemy ? "orc" : "player";
        auto& animator = unit.AddComponent<platform::Animator>();
        animator.SetController("Animators/Example");
        animator.Play(STATES[static_cast<std::size_t>(rank % 4)]);
    }
}

void BM_RenderBattlefieldFrame(benchmark::State& state) {
    platform::Resources::SetRoot(IRONVALE_SOURCE_ASSETS);
    platform::render::StartOffscreenMedia();
    platform::Screen::SetSize(platform::Screen::DEFAULT_WIDTH, platform::Screen::DEFAULT_HEIGHT);
    platform::World world;
    Populate(world);
    world.StepSeconds(0.5f);
    platform::render::OffscreenTarget target(platform::Screen::DEFAULT_WIDTH,
                                             platform::Screen::DEFAULT_HEIGHT);
    platform::render::Renderer renderer(target.Renderer());
    for (auto _ : state) {
        renderer.Render(world);
        benchmark::DoNotOptimize(target.PixelAt(270, 480));
    }
    state.counters["figures"] = static_cast<double>(renderer.Field().DrawnCount());
}
BENCHMARK(BM_RenderBattlefieldFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
