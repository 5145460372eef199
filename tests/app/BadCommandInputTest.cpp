// Every command run as a separate process on bad numbers and broken game data: one line on stderr that
// names the option or the file, and exit status 2, whatever the log level.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/io/BuildInfo.h"
#include "platform/io/TempFolder.h"
#include "support/ProcessRun.h"
#include "support/TestPaths.h"

namespace {

// Runs the built program through a shell with bad arguments, damaged game files or an unusable
// data folder, and checks its exit status and its stderr. Each test walks a table of cases: the
// fixture prepares an altered copy of the assets where one is needed, Run starts the program, and
// ExpectOneLine judges the result. The last test builds its own command and compares the status
// itself, because some of its cases are meant to succeed. The what text of a case only labels
// failures.
struct Case {
    const char* what;
    std::string args;
    std::string line;  ///< text the one stderr line holds
};

class BadCommandInputTest : public testing::Test {
  protected:
    /// Runs the executable with a fresh data folder; returns its stderr only.
    testsupport::ProcessResult Run(const std::string& assets, const std::string& args) const {
        // The order of the redirections matters: stderr is first pointed at the captured output,
        // and only then is stdout sent to /dev/null. The other way round, both would be discarded.
        // The arguments stay unquoted so that the shell splits them into words.
        const std::string command = std::string("'") + support::IronvaleExe() + "' --assets '" + assets +
                                    "' --data-dir '" + mData.Path().string() + "' " + args +
                                    " 2>&1 >/dev/null";
        return testsupport::RunShell(command);
    }

    /// A copy of the shipped assets with one file replaced by the text.
    std::string AssetsWith(const std::string& file, const std::string& text) const {
        const std::filesystem::path copy = mScratch.Path() / "assets";
        // Every call reuses the same folder, so the old copy is removed first; otherwise the file
        // broken by an earlier call would still be broken in this one. A path returned earlier
        // therefore shows the newest contents.
        std::filesystem::remove_all(copy);
        std::filesystem::copy(platform::SourceAssetsDir(), copy, std::filesystem::copy_options::recursive);
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the program is started.
        std::ofstream(copy / file, std::ios::trunc) << text;
        return copy.string();
    }
    /// A copy of the shipped assets with one troop's hit points set to 0.
    std::string BrokenAssets() const {
        // The text is well-formed JSON, so the refusal has to come from the range check on "hp"
        // and not from the parser.
        return AssetsWith("GameData/ArmyConfig/Troops/troop_3.json",
                          R"({"id": 3, "levelConfig": [{"level": 1, "hp": 0, "atk_spd": 1.0}]})");
    }

    // gtest builds a new fixture for each test, so the runs within one test share these folders,
    // while separate tests do not.
    iotest::TempFolder mData;
    iotest::TempFolder mScratch;
};

void ExpectOneLine(const testsupport::ProcessResult& run, const std::string& line) {
    EXPECT_EQ(run.exitCode, 2) << run.out;
    // Exactly one newline rules out both silence and an extra log line around the message.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    // A substring is enough, so a case may leave out the program's prefix or the tail of a
    // message.
    EXPECT_NE(run.out.find(line), std::string::npos) << run.out;
}

TEST_F(BadCommandInputTest, NumbersThatAreNotFiniteAreRefused) {
    // The expected text quotes the value as typed, keeping its case and sign: 'NaN' and '-inf'
    // must come back unchanged.
    const Case cases[] = {
        {"sim time limit NaN", "sim --battle 1 --max-seconds nan",
         "--max-seconds: 'nan' is not a finite number"},
        {"sim time limit infinite", "sim --battle 1 --max-seconds inf",
         "--max-seconds: 'inf' is not a finite number"},
        {"duel time limit NaN", "duel --a 0:1:3 --b 100:1:3 --max-seconds nan",
         "--max-seconds: 'nan' is not a finite number"},
        {"duel time limit infinite", "duel --a 0:1:3 --b 100:1:3 --max-seconds -inf",
         "--max-seconds: '-inf' is not a finite number"},
        {"screenshot time NaN", "--screenshot shot.png --seconds NaN",
         "--seconds: 'NaN' is not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectOneLine(Run(platform::SourceAssetsDir(), c.args), c.line);
    }
}

TEST_F(BadCommandInputTest, BrokenGameDataNamesTheFileAtEveryLogLevel) {
    const std::string assets = BrokenAssets();
    // The message names the file without its .json ending and counts entries from 0, so the entry
    // for level 1 is "levelConfig"[0].
    const std::string fault =
        R"(GameData/ArmyConfig/Troops/troop_3: "hp" of "levelConfig"[0] is 0, outside 1 to 10000000)";
    const Case cases[] = {
        {"catalogue", "catalogue", "ironvale: catalogue: " + fault},
        {"sim", "sim --battle 1", "ironvale: sim: " + fault},
        {"duel", "duel --a 0:1:3 --b 100:1:3", "ironvale: duel: " + fault},
    };
    // Three levels by three commands make nine runs. At "off" the line must still appear, so it
    // cannot depend on logging; at "warn" no further warning may join it.
    for (const char* level : {"warn", "error", "off"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + level);
            ExpectOneLine(Run(assets, std::string("--log-level ") + level + " " + c.args), c.line);
        }
    }
}

/// A broken animator controller or new player's profile stops every command that plays, before any
/// battle, with the file and the fault in one line.
TEST_F(BadCommandInputTest, ABrokenAnimatorOrNewPlayerProfileStopsEveryCommandThatPlays) {
    const std::string profileFile = "GameData/PlayerProfile/p.json";
    // The path above is where the broken text is written; this is how the messages name the same
    // file, without .json.
    const std::string profile = "GameData/PlayerProfile/p: ";
    // This inventory and the portal below are valid pieces, spliced into several profiles so that
    // the check reached is the one on the army.
    const std::string items = R"("Inventory": {"items": [{"itemId": 0, "quantity": 10}]})";
    const std::string portal = R"({"id": 0, "level": 1, "speed": 6.0})";
    // The animator that is not JSON pins only the file name, not the parser's wording. The
    // negative quantity profile also lacks an "ArmyProfile", yet the quantity is what must be
    // reported, which fixes the inventory as the part checked first.
    const struct {
        const char* what;
        std::string file;
        std::string text;
        std::string line;
    } faults[] = {
        {"animator that is not JSON", "Animators/Units/Archer.json", "{\"states\": [",
         "Animators/Units/Archer: "},
        {"animator naming an unknown hook", "Animators/Units/Archer.json",
         R"({"states": [{"name": "Idle", "length": 1, "loop": true, "hooks": [{"type": "NoSuchHook"}]}]})",
         R"(Animators/Units/Archer: state "Idle": unknown hook type "NoSuchHook")"},
        {"profile that is not JSON", profileFile, "{\"Inventory\": ", profile + "malformed JSON at line 1"},
        {"profile without an army", profileFile, "{" + items + "}", profile + R"("ArmyProfile" is missing)"},
        {"army of an unknown troop", profileFile,
         "{" + items + R"(, "ArmyProfile": {"armies": [{"troopId": 777, "troopLevel": 1}], "portals": [)" +
             portal + "]}}",
         profile + R"("troopId" of "armies"[0] of "ArmyProfile" is 777, a troop the troop catalogue lacks)"},
        {"no open portal", profileFile,
         "{" + items +
             R"(, "ArmyProfile": {"armies": [{"troopId": 0, "troopLevel": 1}], "portals": [{"id": 0, "level": 0, "speed": 6}]}})",
         profile + R"("portals" of "ArmyProfile" has no open portal)"},
        {"negative quantity", profileFile, R"({"Inventory": {"items": [{"itemId": 0, "quantity": -5}]}})",
         profile + R"("quantity" of "items"[0] of "Inventory" is -5, outside 0 to 1000000000)"},
    };
    const std::string shot = (mScratch.Path() / "shot.png").string();
    // The prefix names the subcommand where there is one; the screenshot run is started by an
    // option alone, so only the program's name precedes the fault.
    const struct {
        const char* what;
        std::string args;
        const char* prefix;
    } commands[] = {
        {"sim", "sim --battle 1", "ironvale: sim: "},
        {"duel", "duel --a 0:1:3 --b 100:1:3", "ironvale: duel: "},
        {"screenshot of a battle", "--screenshot '" + shot + "' --battle 1 --seconds 0", "ironvale: "},
    };
    for (const auto& fault : faults) {
        // One copy serves all the commands for this fault. They have to run before the next pass,
        // which wipes the folder and fills it again.
        const std::string assets = AssetsWith(fault.file, fault.text);
        for (const auto& command : commands) {
            SCOPED_TRACE(std::string(fault.what) + " for " + command.what);
            ExpectOneLine(Run(assets, command.args), command.prefix + fault.line);
        }
    }
    // The picture's path lies beside the assets copy, not inside it, so AssetsWith never deletes
    // it, and this one check covers the screenshot runs of all the faults.
    EXPECT_FALSE(std::filesystem::exists(shot));
}

TEST_F(BadCommandInputTest, ADataFolderThatIsAFileStopsOnlyTheCommandsThatSave) {
    const std::filesystem::path file = mScratch.Path() / "not-a-folder";
    // Writing to the path makes it a regular file, so the program can neither open it as a folder
    // nor create one there.
    std::ofstream(file) << "x";
    const std::string shot = (mScratch.Path() / "shot.png").string();
    // Status 0 goes with a notice that nothing is kept, status 2 with a refusal to start: sim and
    // profile are refused, while the other three carry on.
    const struct {
        const char* what;
        std::string args;
        int exitCode;
        const char* line;
    } cases[] = {
        {"catalogue", "catalogue --troop 1", 0, "this run keeps nothing"},
        {"duel", "duel --a 0:1:3 --b 100:1:3", 0, "this run keeps nothing"},
        {"screenshot", "--screenshot '" + shot + "' --seconds 0", 0, "this run keeps nothing"},
        {"sim", "sim --battle 1", 2, "ironvale: cannot use the data folder"},
        {"profile", "profile show", 2, "ironvale: cannot use the data folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Run always passes the fixture's own data folder, so the command is put together here
        // with the file in its place and the same redirections.
        const std::string command = std::string("'") + support::IronvaleExe() + "' --assets '" +
                                    platform::SourceAssetsDir() + "' --data-dir '" + file.string() + "' " +
                                    c.args + " 2>&1 >/dev/null";
        const testsupport::ProcessResult run = testsupport::RunShell(command);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        // The commands that succeed are held to one line too: stdout is dropped, so the notice
        // must be all they write to stderr.
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
        EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
    }
}

}  // namespace
