// `ironvale profile` run as a separate process: show, export, import and reset on a temporary data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/io/Base64.h"
#include "platform/io/TempFolder.h"
#include "support/ProcessRun.h"
#include "support/TestPaths.h"

namespace {

using Json = nlohmann::ordered_json;

// Runs the profile commands as separate processes and checks their exit codes, their messages and
// what they leave in the data folder. Ironvale runs one command and returns a ProfileRun, while
// DataDir gives the option that points it at mData, so the calls of one test share a save from
// process to process. Show and SaveAnAdvancedProfile are built on these two; a typical test puts a
// known save in place, runs the command under test and compares the save or the folder with what
// was there before. Stderr and the files for import and export go to mScratch, which keeps them
// out of the listings of mData.
struct ProfileRun {
    // Exit codes seen by a POSIX shell lie from 0 to 255, so a result that was never filled in
    // cannot pass for 0 or 2.
    int exitCode = -1;
    std::string out;  ///< stdout
    std::string err;  ///< stderr
};

class ProfileCommandTest : public testing::Test {
  protected:
    /// Runs `ironvale --assets <source assets> <args>`, the data folder given where `args` says.
    ProfileRun Ironvale(const std::string& args) const {
        // The shell empties this file at each redirection, so err holds the output of this run
        // alone although the name is reused.
        const std::filesystem::path errFile = mScratch / "stderr.txt";
        const std::string command = std::string("'") + support::IronvaleExe() + "' --assets '" +
                                    platform::SourceAssetsDir() + "' " + args + " 2>'" + errFile.string() +
                                    "'";
        const testsupport::ProcessResult process = testsupport::RunShell(command);
        ProfileRun result;
        result.exitCode = process.exitCode;
        result.out = process.out;
        result.err = iotest::ReadFile(errFile).value_or("");
        return result;
    }

    std::string DataDir() const { return "--data-dir '" + mData.Path().string() + "'"; }

    // A failed run is recorded but does not stop the test, and output that is not JSON comes back
    // as a discarded value, for which is_object() is false.
    Json Show() const {
        const ProfileRun run = Ironvale("profile show " + DataDir());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return Json::parse(run.out, nullptr, false);
    }

    std::filesystem::path SavePath() const { return mData / "p.abx"; }

    /// Makes the current save a profile at battle 33 with 4242 coins, through the command itself.
    void SaveAnAdvancedProfile() const {
        // Starting from what show prints keeps the full shape of a profile, with only two values
        // changed. The file written is plain JSON, whereas the export test imports Base64 text:
        // the command takes both.
        Json profile = Show();
        profile["mCurrentBattleID"] = 33;
        profile["mInventory"]["mItemList"][0]["mNumOfItem"] = 4242;
        iotest::WriteFile(mScratch / "advanced.json", profile.dump(2));
        ASSERT_EQ(
            Ironvale("profile import '" + (mScratch / "advanced.json").string() + "' " + DataDir()).exitCode,
            0);
    }

    iotest::TempFolder mData;
    iotest::TempFolder mScratch;
};

TEST_F(ProfileCommandTest, ShowPrintsANewPlayersProfileWithTheDataDirBeforeOrAfter) {
    const Json after = Show();
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(after["mCurrentBattleID"], 1);
    // ordered_json keeps the keys as they were read, so begin() is the first key printed. The
    // usual nlohmann::json sorts them and could not show the order.
    EXPECT_EQ(after.begin().key(), "mArmy");
    EXPECT_FALSE(std::filesystem::exists(SavePath()));  // showing writes nothing

    const ProfileRun before = Ironvale(DataDir() + " profile show");
    EXPECT_EQ(before.exitCode, 0);
    EXPECT_EQ(Json::parse(before.out, nullptr, false), after);
}

TEST_F(ProfileCommandTest, ExportWritesTheSaveTextAndImportTakesItBack) {
    SaveAnAdvancedProfile();
    const std::string exported = (mScratch / "export.txt").string();
    ASSERT_EQ(Ironvale("profile export '" + exported + "' " + DataDir()).exitCode, 0);
    const std::optional<std::string> decoded =
        platform::base64::Decode(iotest::ReadFile(exported).value_or(""));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(Json::parse(*decoded)["mCurrentBattleID"], 33);

    // The reset brings the folder back to battle 1, so the 33 and 4242 found after the import can
    // only come from the exported file.
    ASSERT_EQ(Ironvale(DataDir() + " profile reset").exitCode, 0);
    EXPECT_EQ(Show()["mCurrentBattleID"], 1);
    const ProfileRun import = Ironvale("profile import '" + exported + "' " + DataDir());
    EXPECT_EQ(import.exitCode, 0) << import.err;
    const Json shown = Show();
    EXPECT_EQ(shown["mCurrentBattleID"], 33);
    EXPECT_EQ(shown["mInventory"]["mItemList"][0]["mNumOfItem"], 4242);
}

TEST_F(ProfileCommandTest, ABadImportIsRefusedAndLeavesTheSaveUntouched) {
    SaveAnAdvancedProfile();
    // Should the save vanish later, it would read as "missing" and differ from the text kept here.
    const std::string saveBefore = iotest::ReadFile(SavePath()).value_or("missing");
    const std::string good = platform::base64::Encode(Show().dump());
    // The two JSON cases are given as plain text: one parses but has a string where the list of
    // armies belongs, the other breaks off inside that list. The huge one is 5 << 20 = 5,242,880
    // letters A, all valid Base64 digits, so its characters alone do not rule it out.
    const std::pair<const char*, std::string> bad[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 3)},
        {"not Base64", "<<< not a save >>>"},
        {"JSON of another shape", R"({"mArmy": {"mListArmies": "none"}, "mInventory": {"mItemList": []}})"},
        {"cut JSON", R"({"mArmy": {"mListArmies": [)"},
        {"huge", std::string(5 << 20, 'A')},
    };
    for (const auto& [name, text] : bad) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = mScratch / "bad.txt";
        iotest::WriteFile(file, text);
        const ProfileRun run = Ironvale("profile import '" + file.string() + "' " + DataDir());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("refused"), std::string::npos) << run.err;
        // One newline means one line of report, however the text was bad.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(iotest::ReadFile(SavePath()).value_or("missing"), saveBefore);
    }
    // A file that does not exist ends with the same code 2 as a file with bad content.
    const ProfileRun missing =
        Ironvale("profile import '" + (mScratch / "nope.txt").string() + "' " + DataDir());
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(iotest::ReadFile(SavePath()).value_or("missing"), saveBefore);
}

TEST_F(ProfileCommandTest, ResetKeepsTheOldSaveAsideAndStartsANewPlayer) {
    SaveAnAdvancedProfile();
    const std::string oldSave = iotest::ReadFile(SavePath()).value_or("");
    const ProfileRun run = Ironvale("profile reset " + DataDir());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string keptName;
    for (const std::string& name : mData.Names()) {
        // rfind with position 0 can match only at the start, so this tests for a prefix. The rest
        // of the name is chosen by the command and is learned from the folder.
        if (name.rfind("p.abx.reset-", 0) == 0) keptName = name;
    }
    ASSERT_FALSE(keptName.empty());
    EXPECT_EQ(iotest::ReadFile(mData / keptName), oldSave);
    EXPECT_NE(run.out.find((mData / keptName).string()), std::string::npos) << "says where: " << run.out;
    // Reset writes the new player's save at once and does not leave the folder without one.
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
    EXPECT_EQ(Show()["mCurrentBattleID"], 1);

    ASSERT_EQ(Ironvale("profile reset " + DataDir()).exitCode, 0);  // a second reset keeps both old saves
    int kept = 0;
    for (const std::string& name : mData.Names()) kept += name.rfind("p.abx.reset-", 0) == 0 ? 1 : 0;
    // Two names under the prefix show that the second copy did not take the place of the first.
    EXPECT_EQ(kept, 2);
}

/// On a disk that takes no more (a file-size limit stands in for a full disk), reset keeps the player's
/// save where it was, leaves no half copy, and the one line says where the save is.
TEST_F(ProfileCommandTest, ResetOnAFullDiskKeepsTheOldSaveAndSaysWhereItIs) {
    // A save far smaller than a new player's, so that its copy fits where the new save does not.
    const std::string small = platform::base64::Encode(
        R"({"mArmy":{"mListArmies":[]},"mInventory":{"mItemList":[]},"mCurrentBattleID":33})");
    // With a limit of 0 the copy already fails. With 512 the small save fits, its 80 bytes of JSON
    // being about 108 characters in Base64, and the failure moves on to the new save.
    const struct {
        const char* name;
        std::uintmax_t bytes;  ///< largest file the run may write
        const char* says;
    } cases[] = {
        {"not even the copy fits", 0, "profile reset: cannot keep a copy of the save as "},
        {"the copy fits, the new save does not", 512, "profile reset: the new save could not be written ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty folder, because the last check accepts p.abx as the only name
        // in it.
        std::filesystem::remove_all(mData.Path());
        std::filesystem::create_directories(mData.Path());
        iotest::WriteFile(SavePath(), small);
        // Ironvale() is not used here: its stderr file would fall under the same size limit and
        // could lose the message. With 2>&1 the message arrives in run.out.
        const std::string command = std::string("'") + support::IronvaleExe() + "' --assets '" +
                                    platform::SourceAssetsDir() + "' profile reset " + DataDir() + " 2>&1";
        const testsupport::ProcessResult run = testsupport::RunShellWithFileSizeLimit(command, c.bytes);
        EXPECT_EQ(run.exitCode, 2) << run.out;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("the save is unchanged at " + SavePath().string()), std::string::npos)
            << run.out;
        EXPECT_EQ(iotest::ReadFile(SavePath()), small);
        EXPECT_EQ(mData.Names(), std::vector<std::string>{"p.abx"});
    }
    // The save left in place is the player's, whole.
    EXPECT_EQ(Show()["mCurrentBattleID"], 33);
}

TEST_F(ProfileCommandTest, ShowOnlyLooksAndReportsADamagedSave) {
    SaveAnAdvancedProfile();
    // Importing the same file again replaces a save that is already at battle 33, so the backup
    // holds 33 too, as the first case expects.
    ASSERT_EQ(
        Ironvale("profile import '" + (mScratch / "advanced.json").string() + "' " + DataDir()).exitCode, 0);
    const std::string backup = iotest::ReadFile(mData / "p.abx.bak").value_or("");
    // The cases differ in whether the save decodes. One that does not gives way to the backup and
    // its battle 33; one that does is used in spite of the bad field, which becomes 1 although the
    // backup lies beside it.
    const struct {
        const char* name;
        std::string save;
        const char* report;
        int battle;
    } cases[] = {
        {"damaged save, good backup", "not a save", "p.abx does not decode; the backup", 33},
        {"a field of the wrong type",
         platform::base64::Encode(
             R"({"mArmy":{"mListArmies":[]},"mInventory":{"mItemList":[]},"mCurrentBattleID":"x"})"),
         "p.abx: \"mCurrentBattleID\" is not a number; kept 1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        iotest::WriteFile(SavePath(), c.save);
        // Listed after the test's own write, so that a difference found later is the work of show.
        const std::vector<std::string> before = mData.Names();
        const ProfileRun run = Ironvale("profile show " + DataDir());
        // Damage is reported on stderr only: the run still succeeds and stdout stays JSON that can
        // be parsed.
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(c.report), std::string::npos) << run.err;
        EXPECT_EQ(Json::parse(run.out, nullptr, false)["mCurrentBattleID"], c.battle);
        EXPECT_EQ(mData.Names(), before) << "nothing is moved, removed or written";
        EXPECT_EQ(iotest::ReadFile(SavePath()), c.save);
        EXPECT_EQ(iotest::ReadFile(mData / "p.abx.bak"), backup);
    }
}

TEST_F(ProfileCommandTest, AProfileCommandIsRequired) {
    EXPECT_EQ(Ironvale("profile " + DataDir()).exitCode, 2);
    // Naming the command is not enough, as export also needs the file to write to.
    EXPECT_EQ(Ironvale("profile export " + DataDir()).exitCode, 2);
}

}  // namespace
