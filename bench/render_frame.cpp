// Offscreen frames of a battlefield drawn by the software renderer: 200 bare figures, and a 400-unit battle
// with its bars and badges, damage numbers, sparks, puffs and a storm of the mage's bolts.
#include <benchmark/benchmark.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/Document.h"
#include "platform/core/World.h"
#include "platform/fx/Figure.h"
#include "platform/fx/ImpactFeed.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/fx/RegisterFx.h"
#include "platform/io/BuildInfo.h"
#include "platform/io/Resources.h"
#include "platform/render/Media.h"
#include "platform/render/Offscreen.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RegisterUi.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

// An even count keeps the sides equal: Populate gives even indices to the player's side and odd
// ones to the enemy.
constexpr int FIGURES = 200;
// Populate and PopulateBattle index both kind tables modulo a literal 5, so each must keep five
// entries; a shorter one would be read past its end. STATES is tied to the 4 in Populate in the
// same way.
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
        // Twelve units stand in a row, x running from -12 to 12.2. The front rows lie at z 38.5
        // and 41.5, and the ninth and last row, with four units, at 24.1 and 55.9.
        const float x = -12.0f + static_cast<float>(rank % 12) * 2.2f;
        const float z = 40.0f + (enemy ? 1.0f : -1.0f) * (1.5f + static_cast<float>(rank / 12) * 1.8f);
        unit.GetTransform().SetPosition({x, 0.0f, z});
        unit.GetTransform().SetLocalEulerAngles({0.0f, enemy ? 180.0f : 0.0f, 0.0f});
        auto& figure = unit.AddComponent<platform::Figure>();
        // Kinds repeat every 5 ranks and states every 4, so 20 ranks go through every pairing of
        // the two; with 100 ranks a side, each pairing appears five times.
        figure.mKind = enemy ? ORC_KINDS[static_cast<std::size_t>(rank % 5)]
                             : PLAYER_KINDS[static_cast<std::size_t>(rank % 5)];
        figure.mPalette = enemy ? "orc" : "player";
        auto& animator = unit.AddComponent<platform::Animator>();
        animator.SetController("Animators/Example");
        animator.Play(STATES[static_cast<std::size_t>(rank % 4)]);
    }
}

void BM_RenderBattlefieldFrame(benchmark::State& state) {
    platform::Resources::SetRoot(platform::SourceAssetsDir());
    platform::render::StartOffscreenMedia();
    platform::Screen::SetSize(platform::Screen::DEFAULT_WIDTH, platform::Screen::DEFAULT_HEIGHT);
    platform::World world;
    Populate(world);
    // The world advances only here, before the timed loop, so every iteration draws the same
    // moment of the scene and no simulation is timed.
    world.StepSeconds(0.5f);
    platform::render::OffscreenTarget target(platform::Screen::DEFAULT_WIDTH,
                                             platform::Screen::DEFAULT_HEIGHT);
    platform::render::Renderer renderer(target.Renderer());
    for (auto _ : state) {
        renderer.Render(world);
        // Reading a pixel back gives the loop a result that DoNotOptimize forces to be computed.
        benchmark::DoNotOptimize(target.PixelAt(270, 480));
    }
    state.counters["figures"] = static_cast<double>(renderer.Field().DrawnCount());
}
BENCHMARK(BM_RenderBattlefieldFrame)->Unit(benchmark::kMillisecond);

constexpr int BATTLE_UNITS = 400;
// "Run" stands twice, so about a third of the units run. The index is taken modulo the table's
// size, so entries can be added freely.
constexpr std::array<const char*, 6> BATTLE_STATES{"Run", "Atk1", "Atk2", "Idle", "TakeDame", "Run"};
constexpr float REFERENCE_WIDTH = 1080.0f;
constexpr int WARM_UP_FRAMES = 240;  ///< four seconds of frames before the timing starts

/// The widgets a unit carries in a battle: its hit-point bar and its level badge.
struct UnitWidgets {
    // PopulateBattle always sets the unit, but the bar or label is null when AddWidget fails, so
    // each must be tested before use. All three point into the world, which must outlive this
    // struct.
    platform::GameObject* unit = nullptr;
    platform::ui::RectTransform* bar = nullptr;
    platform::ui::RectTransform* label = nullptr;
};

platform::ui::RectTransform* AddWidget(const char* templatePath, platform::GameObject& container) {
    platform::GameObject* widget = platform::Resources::Instantiate(templatePath, &container);
    return widget ? widget->GetComponent<platform::ui::RectTransform>() : nullptr;
}

/// Two armies of 200 locked in a melee across the middle of the field, each with its bar and badge.
std::vector<UnitWidgets> PopulateBattle(platform::World& world) {
    // The canvas is made before any unit because each widget is instantiated as its child.
    platform::GameObject& canvas = world.CreateObject("MainUI");
    canvas.AddComponent<platform::ui::RectTransform>();
    canvas.AddComponent<platform::ui::Canvas>();
    std::vector<UnitWidgets> widgets;
    for (int i = 0; i < BATTLE_UNITS; ++i) {
        const bool enemy = i % 2 == 1;
        const int rank = i / 2;
        platform::GameObject& unit = world.CreateObject("Unit");
        unit.SetTag(enemy ? "VIRUS_TAG" : "CELL_TAG");
        // Sixteen units stand in a row, and the enemy's columns are shifted by 0.9 so that
        // opposing units do not line up exactly. The front rows are only 1.2 apart, at z 37.4 and
        // 38.6; the thirteenth and last row holds eight units.
        const float x = -16.0f + static_cast<float>(rank % 16) * 2.1f + (enemy ? 0.9f : 0.0f);
        const float z = 38.0f + (enemy ? 1.0f : -1.0f) * (0.6f + static_cast<float>(rank / 16) * 1.4f);
        unit.GetTransform().SetPosition({x, 0.0f, z});
        unit.GetTransform().SetLocalEulerAngles({0.0f, enemy ? 180.0f : 0.0f, 0.0f});
        auto& figure = unit.AddComponent<platform::Figure>();
        // Since i is 2 * rank plus 1 for an enemy, the kind steps back by one with each rank:
        // player ranks 0, 1, 2 give 0, 4, 3. With states on a cycle of six, 30 ranks pair every
        // kind with every state.
        const std::size_t kind = static_cast<std::size_t>((rank * 7 + i) % 5);
        figure.mKind = enemy ? ORC_KINDS[kind] : PLAYER_KINDS[kind];
        figure.mPalette = enemy ? "orc" : "player";
        auto& animator = unit.AddComponent<platform::Animator>();
        animator.SetController("Animators/Example");
        animator.Play(BATTLE_STATES[static_cast<std::size_t>((rank * 5 + i) % BATTLE_STATES.size())]);
        UnitWidgets w{
            &unit,
            AddWidget(enemy ? "Templates/Units/UI/EnemyHpBar" : "Templates/Units/UI/HumanHpBar", canvas),
            AddWidget("Templates/Units/UI/LevelLabel", canvas)};
        if (w.bar) {
            if (auto* slider = w.bar->GetGameObject().GetComponentInChildren<platform::ui::Slider>(true)) {
                slider->SetMaxValue(100.0f);
                // Values spread over 20 to 99, so no bar is empty or quite full: units 1, 2 and 3
                // get 57, 94 and 51.
                slider->SetValue(static_cast<float>(20 + (i * 37) % 80));
            }
        }
        if (w.label) {
            if (auto* text = w.label->GetGameObject().GetComponentInChildren<platform::ui::Text>(true)) {
                // Levels run from 1 to 12; even indices being players, they show the odd levels
                // and the enemy the even ones.
                text->mText = std::to_string(1 + i % 12);
            }
        }
        widgets.push_back(w);
    }
    return widgets;
}

/// Keeps every bar and badge above its unit, as the battle does each frame.
void PlaceWidgets(platform::World& world, const std::vector<UnitWidgets>& widgets) {
    const platform::ui::WorldProjector* projector = world.System<platform::ui::UiSystem>().Projector();
    // Without a projector the widgets keep the positions they had.
    if (!projector) return;
    const platform::Vector2 screen = platform::Screen::Size();
    // Converts pixels to canvas units 1080 wide. On a 540 x 960 screen s is 2, and the pixel (270,
    // 300) becomes (540, 1320), its height now measured from the opposite edge. The screen's width
    // must not be zero.
    const float s = REFERENCE_WIDTH / screen.x;
    for (const UnitWidgets& w : widgets) {
        const platform::Vector3 top = w.unit->GetTransform().Position() + platform::Vector3{0.0f, 2.2f, 0.0f};
        const std::optional<platform::Vector2> p = projector->WorldToScreen(top);
        // A unit whose head has no place on the screen leaves its widgets where they were.
        if (!p) continue;
        const platform::Vector2 at{s * p->x, s * (screen.y - p->y)};
        if (w.bar) w.bar->mAnchoredPosition = at;
        if (w.label) w.label->mAnchoredPosition = {at.x - 50.0f, at.y};
    }
}

constexpr int HITS_PER_FRAME = 12;  ///< blows landing each frame of the melee: numbers and sparks
constexpr int FRAMES_PER_DEATH = 6;

/// The impacts of a hard melee: a dozen blows a frame on units spread over the front, a death now and then.
void Strike(platform::World& world, const std::vector<UnitWidgets>& widgets, int frame) {
    platform::ImpactFeed& feed = world.System<platform::ImpactFeed>();
    for (int i = 0; i < HITS_PER_FRAME; ++i) {
        // The list must not be empty. The stride 53 shares no factor with 400, so the twelve blows
        // of a frame fall on twelve different units; frame 0 strikes 0, 53, 106 and so on, and
        // frame 1 starts at 37.
        const UnitWidgets& w = widgets[static_cast<std::size_t>((frame * 37 + i * 53) % widgets.size())];
        const bool enemy = w.unit->CompareTag("VIRUS_TAG");
        feed.Push({.kind = platform::Impact::Kind::Hit,
                   .position = w.unit->GetTransform().Position() + platform::Vector3{0.0f, 1.4f, 0.0f},
                   .amount = 20 + (frame + i) % 60,
                   .palette = enemy ? "player" : "orc",
                   .target = w.unit->Id(),
                   .size = 1.7f});
    }
    if (frame % FRAMES_PER_DEATH == 0) {
        // Deaths come on multiples of 6, so the index stays even and the unit is always a
        // player's, which is why the palette can be fixed to "orc". Frame 6 picks unit 66. Only
        // the impact is pushed; the unit stays in the world and in the list.
        const UnitWidgets& w = widgets[static_cast<std::size_t>((frame * 11) % widgets.size())];
        feed.Push({.kind = platform::Impact::Kind::Death,
                   .position = w.unit->GetTransform().Position(),
                   .palette = "orc",
                   .target = w.unit->Id(),
                   .size = 1.7f});
    }
}

constexpr int FRAMES_PER_STORM = 150;  ///< the mage's bolts come down over the melee without a break

/// The mage's storm of four bolts over the middle of the melee, as the battle scene has it.
platform::ParticleEffect* AddStorm(platform::World& world) {
    // The extra braces around the component make "components" an array holding one object. The z
    // of 38 is the line between the two armies of PopulateBattle.
    const nlohmann::json doc = {{"name", "MageLightningVFX"},
                                {"position", {0.0, 0.3, 38.0}},
                                {"components",
                                 {{{"type", "ParticleEffect"},
                                   {"mKind", "lightning"},
                                   {"mColor", "#9FD8FF"},
                                   {"mDuration", 2.0},
                                   {"mSize", 5.0},
                                   {"mPulses", 4}}}}};
    platform::GameObject* storm = platform::document::Instantiate(world, doc, nullptr, nullptr);
    return storm ? storm->GetComponent<platform::ParticleEffect>() : nullptr;
}

void BM_RenderBattleFrame(benchmark::State& state) {
    platform::Resources::SetRoot(platform::SourceAssetsDir());
    platform::ui::RegisterUiComponents(platform::ComponentRegistry::Global());
    platform::render::StartOffscreenMedia();
    platform::Screen::SetSize(platform::Screen::DEFAULT_WIDTH, platform::Screen::DEFAULT_HEIGHT);
    platform::World world;
    const std::vector<UnitWidgets> widgets = PopulateBattle(world);
    // The storm's document names its component by a type string, so the type is registered before
    // AddStorm runs.
    platform::RegisterFxComponents(platform::ComponentRegistry::Global());
    platform::ParticleEffect* storm = AddStorm(world);
    // The order matters: the world moves first, the widgets are then placed over the new
    // positions, and the blows are pushed last, at those same positions, ready for the next
    // render.
    const auto step = [&](int at) {
        world.Step();
        PlaceWidgets(world, widgets);
        Strike(world, widgets, at);
        if (storm && at % FRAMES_PER_STORM == 0) storm->Play();
    };
    platform::render::OffscreenTarget target(platform::Screen::DEFAULT_WIDTH,
                                             platform::Screen::DEFAULT_HEIGHT);
    platform::render::Renderer renderer(target.Renderer());
    // The world is declared before the renderer and so is destroyed after it, which keeps it alive
    // for as long as the renderer is attached.
    renderer.Attach(world);
    // A battle some seconds in: every sprite the armies show has been drawn once.
    int frame = 0;
    for (; frame < WARM_UP_FRAMES; ++frame) {
        step(frame);
        renderer.Render(world);
    }
    for (auto _ : state) {
        // The simulation is not the renderer's cost; it only moves the poses on between frames.
        state.PauseTiming();
        // The counter goes on from the warm-up, so the first timed frame is number 240 and the
        // storm is next started at frame 300.
        step(frame++);
        state.ResumeTiming();
        renderer.Render(world);
        benchmark::DoNotOptimize(target.PixelAt(270, 480));
    }
    state.counters["figures"] = static_cast<double>(renderer.Field().DrawnCount());
}
// With no fixed iteration count the library chooses one and may call the function several times;
// each call builds and warms up a new world.
BENCHMARK(BM_RenderBattleFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
