// The window and screenshot runs of `ironvale`, as separate processes: no display, bad options, a PNG.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "platform/io/TempFolder.h"
#include "support/ProcessRun.h"
#include "support/TestPaths.h"

namespace {

// Runs the built program through a shell and judges it from outside, by exit code, printed text
// and the files it leaves. RunIronvale puts an environment prefix before the command, and the
// display variables are removed through it. The screenshot tests first write a tiny assets folder
// into a temporary folder and then point the program at it.
struct ProcessResult {
    int exitCode = -1;
    std::string output;  ///< stdout and stderr together
};

// Only the program's path is quoted here. The arguments go to the shell as they are, so callers
// put their own quotes around paths.
ProcessResult RunIronvale(const std::string& environment, const std::string& args) {
    const std::string command = environment + " '" + support::IronvaleExe() + "' " + args + " 2>&1";
    const testsupport::ProcessResult process = testsupport::RunShell(command);
    ProcessResult run;
    run.exitCode = process.exitCode;
    run.output = process.out;
    return run;
}

// SDL_VIDEODRIVER is removed along with the display variables, so a driver set for the test run
// itself cannot reach the child process.
const std::string NO_DISPLAY = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";

/// A one-scene assets folder: two units facing each other on the field.
void WriteMiniAssets(const std::filesystem::path& root) {
    std::filesystem::create_directories(root / "Scenes");
    // The stream is a temporary that closes at the end of this statement, so the scene is fully on
    // disk before a child process reads it. The file's stem, Mini, is the name given to --scene.
    std::ofstream(root / "Scenes" / "Mini.json") << R"({"objects": [
        {"name": "Spearman", "tag": "CELL_TAG", "position": [0, 0, 10],
         "components": [{"type": "Figure", "mKind": "spearman", "mPalette": "player"}]},
        {"name": "Grunt", "tag": "VIRUS_TAG", "position": [0, 0, 13], "rotation": [0, 180, 0],
         "components": [{"type": "Figure", "mKind": "orc_grunt", "mPalette": "orc"}]}]})";
}

TEST(WindowCommand, WithNoDisplaySaysSoInOneLineAndNamesTheHeadlessCommands) {
    const ProcessResult run = RunIronvale(NO_DISPLAY, "");
    EXPECT_EQ(run.exitCode, 2);
    // The streams are merged, so this single newline covers stdout and stderr together.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    for (const char* named :
         {"no display", "ironvale sim", "ironvale --screenshot", "ironvale catalogue", "ironvale profile"}) {
        EXPECT_NE(run.output.find(named), std::string::npos) << named << " in: " << run.output;
    }
}

TEST(ScreenshotCommand, RendersTheSceneToAPngOfTheAskedSizeWithNoDisplay) {
    iotest::TempFolder folder;
    WriteMiniAssets(folder / "assets");
    const std::filesystem::path shot = folder / "shot.png";
    const ProcessResult run = RunIronvale(
        NO_DISPLAY, "--assets '" + (folder / "assets").string() + "' --data-dir '" + folder.Path().string() +
                        "' --screenshot '" + shot.string() + "' --scene Mini --seconds 0.5 --size 200x320");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Decoding the file proves that it is a readable image and gives its real size. The surface
    // belongs to the test, which has to free it.
    SDL_Surface* image = IMG_Load(shot.string().c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 200);
    EXPECT_EQ(image->h, 320);
    SDL_FreeSurface(image);
}

TEST(ScreenshotCommand, BadOptionsGetOneClearLine) {
    iotest::TempFolder folder;
    WriteMiniAssets(folder / "assets");
    const std::string common = "--assets '" + (folder / "assets").string() + "' --data-dir '" +
                               folder.Path().string() + "' --screenshot '" + (folder / "x.png").string() +
                               "' ";
    const struct {
        std::string args;
        std::string says;
    } cases[] = {
        {"--size 12x12", "--size must be WIDTHxHEIGHT"},
        {"--size wide", "--size must be WIDTHxHEIGHT"},
        {"--battle 3", "a battle needs the game data"},
        {"--scene Nowhere", "cannot load the scene 'Nowhere'"},
    };
    for (const auto& c : cases) {
        const ProcessResult run = RunIronvale(NO_DISPLAY, common + c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << ": " << run.output;
        // Each case names the same x.png, so a refused run that still wrote a picture would be
        // caught here.
        EXPECT_FALSE(std::filesystem::exists(folder / "x.png")) << c.args;
    }
    // The folder "no" is never created, and the program must report that instead of making it.
    const ProcessResult missingFolder = RunIronvale(
        NO_DISPLAY, "--assets '" + (folder / "assets").string() + "' --data-dir '" + folder.Path().string() +
                        "' --screenshot '" + (folder / "no" / "x.png").string() + "'");
    EXPECT_EQ(missingFolder.exitCode, 2);
    EXPECT_NE(missingFolder.output.find("its folder does not exist"), std::string::npos)
        << missingFolder.output;
}

}  // namespace
