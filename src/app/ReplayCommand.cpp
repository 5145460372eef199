// `ironvale replay FILE [--verify]`: a recorded battle played back in the window with pause, ×1/×2/×4
// and a timeline, or headless, checking its state hashes frame by frame.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/Commands.h"
#include "app/ThrowAway.h"
#include "infinite/InfinitiGameMng.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/io/BuildInfo.h"
#include "platform/io/DataFolder.h"
#include "platform/render/GameLoop.h"
#include "platform/render/Media.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextCache.h"
#include "platform/render/Window.h"
#include "platform/ui/Screen.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayPlayback.h"
#include "replay/ReplaySystem.h"

namespace app {
namespace {

struct ReplayArgs {
    std::string mFile;
    bool mVerify = false;
    int mEvery = 0;  ///< frames between two checked hashes; 0 checks every hash the file holds
};

/// "battle 7", or "endless level 12" for an endless run (the level it reached).
std::string WhatWasPlayed(const replay::Replay& r) {
    return r.mMode == replay::ENDLESS_MODE ? "endless level " + std::to_string(r.mBattle)
                                           : "battle " + std::to_string(r.mBattle);
}

/// Keeps only the hashes at multiples of `every` frames; false when the file's hashes are not that often.
bool CheckEvery(replay::Replay& r, int every, std::string& problem) {
    if (every == 0) return true;
    // With hashes every 60 frames, --every 180 passes and --every 90 does not (90 % 60 = 30),
    // because frame 90 has no recorded hash to compare with.
    if (every % r.mHashEvery != 0) {
        problem = "--every " + std::to_string(every) + " is not a multiple of the " +
                  std::to_string(r.mHashEvery) + " frames between the recording's hashes";
        return false;
    }
    // With 180, the hashes of frames 180, 360 and 540 stay and those of 60, 120 and 240 go. The
    // end of the battle is not touched here, so mEndFrame keeps its value.
    std::erase_if(r.mHashes, [every](const replay::FrameHash& h) { return h.mFrame % every != 0; });
    return true;
}

/// Reads the file and refuses another version's replay; false with the line to print.
bool LoadReplay(const std::string& file, replay::Replay& out, std::string& problem) {
    if (!replay::Read(file, out, problem)) return false;
    // The version has to match exactly as text, older or newer alike, because a playback simulates
    // the battle again.
    if (out.mGameVersion != platform::GameVersion()) {
        problem = "'" + file + "' was recorded by Ironvale " + out.mGameVersion + "; this is Ironvale " +
                  platform::GameVersion() + ", whose battles may play out differently";
        return false;
    }
    return true;
}

// Takes the recording by value because it thins the hashes and then moves it into the playback.
// Returns 0 when everything matched and 1 with the mismatch on standard error; the other refusals
// go through Fail.
int Verify(const std::string& file, replay::Replay recorded, int every) {
    std::string problem;
    if (!CheckEvery(recorded, every, problem)) return Fail(problem);
    // These three are copied out before recorded is moved into OpenRecordedBattle, as the closing
    // line still needs them. The hash count is taken after CheckEvery and so covers only the
    // hashes that were kept.
    const long long endFrame = recorded.mEndFrame;
    const std::size_t hashes = recorded.mHashes.size();
    const std::string played = WhatWasPlayed(recorded);
    RegisterSceneComponents();
    platform::World world;
    if (!replay::OpenRecordedBattle(world, std::move(recorded), problem))
        return Fail("cannot open the battle: " + problem);
    if (const std::string mismatch = replay::PlayToTheEnd(world); !mismatch.empty()) {
        std::cerr << "ironvale: " << file << ": " << mismatch << "\n";
        return 1;
    }
    std::cout << file << ": verified: " << played << ", " << endFrame << " frames, " << hashes
              << " hashes and the end match\n";
    return 0;
}

/// Seconds as "m:ss".
std::string Clock(double seconds) {
    // The fraction is cut off, not rounded: 125.9 becomes 125, then 2 and 5, shown as "2:05".
    // Minutes are not folded into hours, so 3725 seconds read "62:05".
    const int whole = static_cast<int>(seconds);
    const int s = whole % 60;
    return std::to_string(whole / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

/// "Battle 7", or the endless run's level being played back now.
std::string PlayingNow(platform::World& world, const replay::Replay& r) {
    if (r.mMode != replay::ENDLESS_MODE) return "Battle " + std::to_string(r.mBattle);
    // mBattle holds the level the run reached at its end, so the level now being played is read
    // from the running mode instead; 1 is shown when that component cannot be found.
    const InfinitiGameMng* run = platform::FindComponentOn<InfinitiGameMng>(world, "InfinitiGameMng");
    return "Endless level " + std::to_string(run ? run->GetLevel() : 1);
}

/// The playback's own strip over the battle: what is playing, the timeline and the keys.
void DrawPlaybackStrip(platform::render::Renderer& renderer, platform::render::TextCache& text,
                       platform::World& world, const replay::ReplaySystem& system, int speed, bool paused) {
    using platform::render::Rgba;
    platform::render::Painter& painter = renderer.GetPainter();
    const platform::Vector2 size{static_cast<float>(painter.Width()), static_cast<float>(painter.Height())};
    const float strip = 64.0f;
    const float top = size.y - strip;
    painter.Quad({0, top}, {size.x, top}, {size.x, size.y}, {0, size.y}, Rgba::Hex(0x1E2430, 215));
    const replay::Replay& r = system.Current();
    const double step = 1.0 / 60.0;
    // The frame is held at mEndFrame because one pass of Watch may run several steps and go beyond
    // the end; without this the clock and the bar would overshoot.
    const double shown = static_cast<double>(std::min(system.Frame(), r.mEndFrame)) * step;
    const double total = static_cast<double>(r.mEndFrame) * step;
    // A recording of zero frames shows a full bar, which avoids dividing 0 by 0. Otherwise frame
    // 1800 of 7200 is 30 s of 120 s, a fraction of 0.25.
    const float fraction = r.mEndFrame > 0 ? static_cast<float>(shown / total) : 1.0f;
    const float barLeft = 16.0f, barRight = size.x - 16.0f, barTop = top + 8.0f, barBottom = top + 16.0f;
    painter.Quad({barLeft, barTop}, {barRight, barTop}, {barRight, barBottom}, {barLeft, barBottom},
                 Rgba::Hex(0xDDE6F2, 90));
    // On a window 540 pixels wide the bar runs from 16 to 524, so a fraction of 0.25 ends the
    // filled part at 16 + 508 * 0.25 = 143.
    const float filled = barLeft + (barRight - barLeft) * fraction;
    painter.Quad({barLeft, barTop}, {filled, barTop}, {filled, barBottom}, {barLeft, barBottom},
                 Rgba::Hex(0x3FAE4B));
    std::string status = "REPLAY  " + PlayingNow(world, r) + "   " + Clock(shown) + " / " + Clock(total) +
                         "   " + (paused ? "paused" : "x" + std::to_string(speed));
    // A mismatch is looked at first and outranks a verified end; while neither is known the line
    // says nothing about the check.
    if (!system.Mismatch().empty())
        status += "   differs from the recording";
    else if (system.Verified())
        status += "   same as recorded";
    const std::string keys = "Space pause   1 2 4 speed   Esc quit";
    const auto& line = text.Get(status, 18, true);
    const auto& help = text.Get(keys, 15, false);
    painter.Flush();
    if (line.texture)
        painter.Texture(
            line.texture, nullptr,
            {16.0f, top + 22.0f, static_cast<float>(line.width), static_cast<float>(line.height)});
    if (help.texture)
        painter.Texture(help.texture, nullptr,
                        {size.x - 16.0f - static_cast<float>(help.width), top + 42.0f,
                         static_cast<float>(help.width), static_cast<float>(help.height)});
    painter.Flush();
    text.EndFrame();
}

// Runs until Escape is pressed or the window is closed; reaching the end of the battle only stops
// the stepping, so the last frame stays on view. The window is declared before the world, the
// renderer and the text cache, so it is destroyed after them.
int Watch(replay::Replay recorded) {
    if (!platform::render::HasDisplay())
        return Fail("no display to play the replay on; --verify runs it headless");
    std::string error;
    if (!platform::render::StartWindowMedia(&error))
        return Fail("no display to play the replay on (" + error + ")");
    std::unique_ptr<platform::render::Window> window = platform::render::Window::Open(
        platform::render::Window::DEFAULT_WIDTH, platform::render::Window::DEFAULT_HEIGHT, &error);
    if (!window) return Fail("no display to play the replay on (" + error + ")");
    platform::World world;
    replay::ReplaySystem& system = world.System<replay::ReplaySystem>();
    platform::render::Renderer renderer(window->Renderer());
    renderer.Attach(world);
    platform::render::TextCache text(window->Renderer());
    RegisterSceneComponents();
    if (!replay::OpenRecordedBattle(world, std::move(recorded), error))
        return Fail("cannot open the battle: " + error);

    // The playback's own loop: taps never reach the battle, keys steer the playback only.
    platform::render::FrameClock clock(world.GetTime().FixedStep());
    int speed = 1;
    bool paused = false;
    bool running = true;
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) running = false;
            if (event.type != SDL_KEYDOWN) continue;
            const SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_ESCAPE) running = false;
            if (key == SDLK_SPACE) paused = !paused;
            if (key == SDLK_1) speed = 1;
            if (key == SDLK_2) speed = 2;
            if (key == SDLK_4) speed = 4;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = static_cast<double>(now - last) / frequency;
        last = now;
        const platform::Vector2 pixels = window->PixelSize();
        platform::Screen::SetSize(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
        // The clock is advanced while paused too: that time is used up and its steps dropped, so
        // resuming does not play them in a burst.
        const int steps = clock.Advance(elapsed);
        const bool over = !system.Playing() || system.Frame() >= system.Current().mEndFrame;
        if (!paused && !over) {
            // Speed multiplies the number of steps, not their length: 2 steps due at x4 make 8
            // world steps of the usual size, so the battle passes through the same frames as at
            // x1.
            for (int i = 0; i < steps * speed; ++i) world.Step();
        }
        renderer.Render(world);
        DrawPlaybackStrip(renderer, text, world, system, speed, paused);
        SDL_RenderPresent(window->Renderer());
        if (steps == 0) SDL_Delay(1);
    }
    // A difference found while watching is repeated here on standard error; the exit code stays 0,
    // unlike in Verify.
    if (!system.Mismatch().empty())
        std::cerr << "ironvale: the replay differs: " << system.Mismatch() << "\n";
    return 0;
}

int RunReplayCommand(const ReplayArgs& args, CommandContext& ctx) {
    // Declared first so that the folder outlives the whole playback, which runs on it instead of
    // the player's data folder.
    ThrowAwayFolder data("ironvale-replay");
    if (data.Path().empty()) return Fail("cannot make a temporary folder for the playback");
    ctx.mDataDir = data.Path().string();
    if (!ctx.Prepare()) return ctx.mExitCode;
    replay::Replay recorded;
    std::string problem;
    if (!LoadReplay(args.mFile, recorded, problem)) return Fail(problem);
    // 0 can only mean that --every was not given, as its range check starts at 1.
    if (args.mEvery != 0 && !args.mVerify) return Fail("--every goes with --verify");
    return args.mVerify ? Verify(args.mFile, std::move(recorded), args.mEvery) : Watch(std::move(recorded));
}

}  // namespace

void AddReplayCommand(CLI::App& app, CommandContext& ctx) {
    // The callback runs during parsing, after this function has returned, and CLI11 writes the
    // option values into these fields; the shared pointer held by the lambda keeps them alive. ctx
    // is captured by reference and has to live until the parsing is over.
    auto args = std::make_shared<ReplayArgs>();
    CLI::App* sub =
        app.add_subcommand("replay", "Play a recorded battle back, in the window or checked headless");
    sub->add_option("file", args->mFile, "The replay file (the data folder's replays/ keeps the last 20)")
        ->required()
        ->type_name("FILE");
    sub->add_flag("--verify", args->mVerify,
                  "Play it headless and check its state hashes; exit 1 naming the first frame that differs");
    sub->add_option("--every", args->mEvery,
                    "With --verify: check the state hash every N frames (a multiple of the recording's 60) "
                    "and at the end; by default every hash the recording holds")
        ->check(CLI::Range(1, 1000000))
        ->type_name("N");
    sub->callback([&ctx, args] { ctx.mExitCode = RunReplayCommand(*args, ctx); });
}

}  // namespace app
