// `ironvale profile`: shows, exports, imports or resets the player's save file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/Commands.h"
#include "platform/io/Clock.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Resources.h"
#include "platform/io/SaveFile.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileCodec.h"

namespace app {
namespace {

using playerProfile::PlayerProfile;

/// Largest file `import` reads: a save of the biggest JSON the loader accepts, in Base64, with room.
constexpr std::uintmax_t MAX_IMPORT_BYTES = 4u << 20;

bool UseDataFolder(CommandContext& ctx) {
    if (!ctx.Prepare()) return false;
    std::string error;
    if (!platform::DataFolder::Set(platform::DataFolder::Resolve(ctx.mDataDir), &error)) {
        ctx.mExitCode = Fail("profile: " + error);
        return false;
    }
    return true;
}

std::filesystem::path SavePath() {
    return platform::DataFolder::File(PlayerProfile::DATA_PATH);
}

/// "20261223T104954Z": sortable, and safe in every file system's names.
std::string UtcStamp() {
    const platform::DateTime now = platform::Clock::Current().UtcNow();
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", now.Year(), now.Month(), now.Day(),
                  now.Hour(), now.Minute(), now.Second());
    return text;
}

/// A name beside the save that nothing else uses, so an earlier reset is never overwritten.
std::filesystem::path FreeResetName(const std::filesystem::path& save) {
    const std::string base = save.string() + ".reset-" + UtcStamp();
    std::filesystem::path candidate = base;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(candidate, ec); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

/// Only looks: a damaged save is reported, not moved aside (the game does that when it starts).
int Show() {
    std::string damage;
    const PlayerProfile profile = PlayerProfile::Peek(&damage);
    if (!damage.empty()) std::cerr << "ironvale: profile show: " << damage << "\n";
    std::cout << playerProfile::ProfileToJson(profile).dump(2) << "\n";
    return 0;
}

int Export(const std::string& file) {
    PlayerProfile::Instance().LoadData();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << playerProfile::EncodeProfileSave(PlayerProfile::Instance());
    out.close();
    if (!out) return Fail("profile export: cannot write '" + file + "'");
    return 0;
}

std::optional<std::string> ReadImport(const std::string& file, std::string& problem) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        problem = "no such file";
        return std::nullopt;
    }
    if (std::filesystem::file_size(file, ec) > MAX_IMPORT_BYTES || ec) {
        problem = ec ? ec.message() : "larger than 4 MiB";
        return std::nullopt;
    }
    std::optional<std::string> text = platform::savefile::ReadText(file);
    if (!text) problem = "cannot be read";
    return text;
}

int Import(const std::string& file) {
    std::string problem;
    const std::optional<std::string> text = ReadImport(file, problem);
    std::optional<PlayerProfile> profile;
    if (text) profile = playerProfile::DecodeProfileText(*text, &problem);
    if (!profile)
        return Fail("profile import: '" + file + "' is refused (" + problem + "); the save is unchanged");
    std::string error;
    if (!platform::savefile::WriteAtomic(SavePath(), playerProfile::EncodeProfileSave(*profile), &error)) {
        return Fail("profile import: " + error);
    }
    std::cout << "profile imported from " << file << "\n";
    return 0;
}

/// The new save is written before anything else changes: the old one is copied aside first, so that
/// whatever fails, the player's progress is in one of the two files and the message says which.
int Reset() {
    const std::filesystem::path save = SavePath();
    const std::optional<std::string> defaults = platform::Resources::LoadText(PlayerProfile::DEFAULT_PROFILE);
    if (!defaults)
        return Fail("profile reset: the default profile resource is missing; the save is unchanged");
    PlayerProfile fresh;
    fresh.IniPlayerProfile(*defaults);
    fresh.mInitialDone = true;

    std::error_code ec;
    std::filesystem::path keptAs;
    if (std::filesystem::exists(save, ec)) {
        keptAs = FreeResetName(save);
        std::filesystem::copy_file(save, keptAs, ec);
        if (ec) {
            const std::string reason = ec.message();
            std::filesystem::remove(keptAs, ec);
            return Fail("profile reset: cannot keep a copy of the save as " + keptAs.string() + " (" +
                        reason + "); the save is unchanged at " + save.string());
        }
    }
    std::string error;
    if (!platform::savefile::WriteAtomic(save, playerProfile::EncodeProfileSave(fresh), &error)) {
        if (!keptAs.empty()) std::filesystem::remove(keptAs, ec);
        return Fail("profile reset: the new save could not be written (" + error +
                    "); the save is unchanged at " + save.string());
    }
    PlayerProfile::Instance() = std::move(fresh);
    if (keptAs.empty()) {
        std::cout << "profile reset (there was no save)\n";
    } else {
        std::cout << "profile reset; the previous save is kept as " << keptAs.string() << "\n";
    }
    return 0;
}

/// Runs a subcommand's work once the shared options and the data folder are in place.
template <class Work>
void RunWith(CommandContext& ctx, Work work) {
    if (!UseDataFolder(ctx)) return;
    ctx.mExitCode = work();
}

}  // namespace

void AddProfileCommand(CLI::App& app, CommandContext& ctx) {
    CLI::App* sub = app.add_subcommand("profile", "Show, export, import or reset the player's save");
    // The shared options (--data-dir, --assets, --log-level) may also follow the subcommands; the
    // subcommands below inherit this.
    sub->fallthrough();
    sub->require_subcommand(1);
    auto file = std::make_shared<std::string>();

    sub->add_subcommand("show", "Print the player's profile as JSON")->callback([&ctx] {
        RunWith(ctx, Show);
    });

    CLI::App* exportCmd = sub->add_subcommand("export", "Write the save's text (Base64) to FILE");
    exportCmd->add_option("FILE", *file, "File to write")->required();
    exportCmd->callback([&ctx, file] { RunWith(ctx, [file] { return Export(*file); }); });

    CLI::App* importCmd =
        sub->add_subcommand("import", "Replace the save with FILE (a save text or the JSON 'show' prints)");
    importCmd->add_option("FILE", *file, "File to read")->required();
    importCmd->callback([&ctx, file] { RunWith(ctx, [file] { return Import(*file); }); });

    sub->add_subcommand("reset", "Move the save aside and start again from a new player's profile")
        ->callback([&ctx] { RunWith(ctx, Reset); });
}

}  // namespace app
