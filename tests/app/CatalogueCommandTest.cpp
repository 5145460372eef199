// `ironvale catalogue` run as a separate process against the shipped assets and a broken copy.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "support/ProcessRun.h"
#include "support/TestPaths.h"

namespace {

// What one run of the executable left behind. RunIronvale fills both fields, and the exit code of
// -1 stands only until then.
struct CatalogueRun {
    int exitCode = -1;
    std::string out;  ///< stdout, or stderr when asked for
};

/// Runs the executable with the arguments; captures stdout, or stderr instead when errOnly.
CatalogueRun RunIronvale(const std::string& args, bool errOnly = false) {
    // The order of the redirections matters. With errOnly, stderr is first pointed at the pipe
    // stdout still holds, and only then is stdout sent to /dev/null; the other way round both
    // streams would be thrown away.
    const std::string redirect = errOnly ? " 2>&1 >/dev/null" : " 2>/dev/null";
    // Only the executable's path is quoted here. The shell splits args into words, so a caller
    // must quote any path it puts in them, as Assets() does.
    const std::string command = std::string("'") + support::IronvaleExe() + "' " + args + redirect;
    const testsupport::ProcessResult process = testsupport::RunShell(command);
    CatalogueRun result;
    result.exitCode = process.exitCode;
    result.out = process.out;
    return result;
}

// The text ends in a space so that a command can be appended directly.
std::string Assets() {
    return std::string("--assets '") + platform::SourceAssetsDir() + "' ";
}

TEST(CatalogueCommand, TroopAsJsonGivesThirtyLevelRecords) {
    const CatalogueRun run = RunIronvale(Assets() + "catalogue --troop 1 --json");
    ASSERT_EQ(run.exitCode, 0);
    // With exceptions turned off, output that isn't JSON gives a discarded value, so the is_array
    // check fails and prints what came out instead of the parse throwing.
    const nlohmann::json levels = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(levels.is_array()) << run.out;
    // This has to stop the test on a mismatch, because entries 0 and 1 are indexed directly
    // further down.
    ASSERT_EQ(levels.size(), 30u);
    const std::set<std::string> keys = {"level", "mUpgradeCost", "mCardRequired", "mHp",     "mAtk",
                                        "mDef",  "mAtkSpd",      "mAtkRange",     "mMoveSpd"};
    for (std::size_t i = 0; i < levels.size(); ++i) {
        std::set<std::string> found;
        for (const auto& [key, value] : levels[i].items()) found.insert(key);
        // Comparing whole sets catches an extra field as well as a missing one.
        EXPECT_EQ(found, keys) << "entry " << i;
        EXPECT_EQ(levels[i]["level"], static_cast<int>(i) + 1);
    }
    EXPECT_DOUBLE_EQ(levels[0]["mAtkSpd"].get<double>(), 1.4);  // the archer's 1.0 as played
    EXPECT_DOUBLE_EQ(levels[1]["mAtkRange"].get<double>(), levels[0]["mAtkRange"].get<double>() + 0.5);
}

TEST(CatalogueCommand, ListsTroopsFormationsAndBattles) {
    const CatalogueRun list = RunIronvale(Assets() + "catalogue");
    ASSERT_EQ(list.exitCode, 0);
    EXPECT_NE(list.out.find("Archer"), std::string::npos);
    EXPECT_NE(list.out.find("ranged"), std::string::npos);
    EXPECT_NE(list.out.find("Shield Wall"), std::string::npos);

    const CatalogueRun battle = RunIronvale(Assets() + "catalogue --battle 10 --json");
    ASSERT_EQ(battle.exitCode, 0);
    const nlohmann::json entry = nlohmann::json::parse(battle.out, nullptr, false);
    ASSERT_TRUE(entry.is_object()) << battle.out;
    EXPECT_EQ(entry["id"], 10);
    EXPECT_EQ(entry["BossId"], 0);
    EXPECT_FALSE(entry["spawners"].empty());

    const CatalogueRun table = RunIronvale(Assets() + "catalogue --battle 1");
    ASSERT_EQ(table.exitCode, 0);
    EXPECT_NE(table.out.find("Boss: none"), std::string::npos);
}

TEST(CatalogueCommand, ABattlesRewardTableShowsTheCoinsAsTheBattlePaysThem) {
    // Battle 1 lists 40 coins and a book: the battle pays 220 coins (× 5.5) and the book as it is.
    const CatalogueRun table = RunIronvale(Assets() + "catalogue --battle 1");
    ASSERT_EQ(table.exitCode, 0);
    std::istringstream lines(table.out);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> row;
        // Splitting on whitespace keeps the check free of column widths. Only four-word rows with
        // coins or books in second place are kept, so headings and the rest of the battle's output
        // drop out.
        for (std::string word; words >> word;) row.push_back(word);
        if (row.size() == 4 && (row[1] == "coins" || row[1] == "books")) rows.push_back(row);
    }
    EXPECT_EQ(rows,
              (std::vector<std::vector<std::string>>{{"0", "coins", "40", "220"}, {"2", "books", "1", "1"}}))
        << table.out;
}

TEST(CatalogueCommand, UnknownIdsAndBrokenDataExitWithOneLine) {
    const struct {
        const char* args;
        const char* line;
    } cases[] = {
        {"catalogue --troop 999", "ironvale: catalogue: no troop with id 999\n"},
        {"catalogue --battle 9999", "ironvale: catalogue: no battle 9999\n"},
        {"catalogue --json", "ironvale: catalogue: --json needs --troop ID or --battle N\n"},
    };
    for (const auto& c : cases) {
        const CatalogueRun run = RunIronvale(Assets() + c.args, true);
        EXPECT_EQ(run.exitCode, 2) << c.args;
        // The whole of stderr is compared, final newline included, so any further log line fails
        // the case.
        EXPECT_EQ(run.out, c.line) << c.args;
    }

    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const std::filesystem::path broken =
        std::filesystem::temp_directory_path() / ("ironvale-broken-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(broken / "GameData/ArmyConfig");
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // executable starts. It is 12 characters long, which is why the error expected below is at
    // column 13, just past the end.
    std::ofstream(broken / "GameData/ArmyConfig/armyConfig.json") << "{\"Troops\": [";
    const CatalogueRun run = RunIronvale("--assets '" + broken.string() + "' catalogue", true);
    std::filesystem::remove_all(broken);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    EXPECT_EQ(run.out,
              "ironvale: catalogue: GameData/ArmyConfig/armyConfig: malformed JSON at line 1, column 13\n");
}

}  // namespace
