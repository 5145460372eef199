// `ironvale icon`: the game's desktop icon (the spearman's portrait on the player's badge) drawn by the
// game's own renderer into a square PNG.
#include <filesystem>
#include <memory>
#include <string>

#include "app/Commands.h"
#include "platform/render/Icons.h"
#include "platform/render/Offscreen.h"
#include "platform/render/Painter.h"

namespace app {
namespace {

/// The portrait the icon shows: the player's first troop, the spearman.
constexpr const char* ICON_PORTRAIT = "UI/TroopIcons/troop_0";
constexpr int MIN_SIZE = 16;
constexpr int MAX_SIZE = 1024;

struct IconArgs {
    int mSize = 256;  ///< pixels, width and height
    std::string mFile;
};

int RunIconCommand(const IconArgs& args) {
    if (args.mSize < MIN_SIZE || args.mSize > MAX_SIZE)
        return Fail("icon size " + std::to_string(args.mSize) + " is outside " + std::to_string(MIN_SIZE) +
                    ".." + std::to_string(MAX_SIZE));
    platform::render::OffscreenTarget target(args.mSize, args.mSize);
    if (!target.Ok()) return Fail("cannot draw the icon: " + target.Error());
    platform::render::Painter painter(target.Renderer());
    painter.Clear(platform::render::Rgba{0, 0, 0, 0});
    const auto size = static_cast<float>(args.mSize);
    platform::render::IconLibrary::Shared().Draw(painter, ICON_PORTRAIT, {0.0f, 0.0f, size, size});
    painter.Flush();
    std::string error;
    if (!target.SavePng(args.mFile, &error))
        return Fail("cannot write the icon '" + args.mFile + "': " + error);
    return 0;
}

}  // namespace

void AddIconCommand(CLI::App& app, CommandContext& ctx) {
    auto args = std::make_shared<IconArgs>();
    CLI::App* sub = app.add_subcommand("icon", "Draw the game's icon into a square PNG file");
    sub->add_option("--size", args->mSize, "Width and height in pixels")->capture_default_str();
    sub->add_option("file", args->mFile, "The PNG file to write")->required()->type_name("FILE.png");
    sub->callback([&ctx, args] {
        if (!ctx.Prepare()) return;
        ctx.mExitCode = RunIconCommand(*args);
    });
}

}  // namespace app
