// A new player's first start from the launch, headless: `ironvale --script tests/e2e/first_start.script`
// on a new data folder runs the intro, the first-open guide and the first-battle guide and starts again
// to see neither guide a second time; the preferences it leaves are read back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/io/TempFolder.h"
#include "support/ProcessRun.h"
#include "support/TestPaths.h"

namespace {

class FirstStartTest : public testing::Test {
  protected:
    int Ironvale(const std::string& args, std::string& err) const {
        const std::filesystem::path errFile = mScratch / "stderr.txt";
        const std::string command = std::string("'") + support::IronvaleExe() + "' --assets '" +
                                    platform::SourceAssetsDir() + "' --data-dir '" + mData.Path().string() +
                                    "' " + args + " 2>'" + errFile.string() + "'";
        const testsupport::ProcessResult process = testsupport::RunShell(command);
        err = iotest::ReadFile(errFile).value_or("");
        return process.exitCode;
    }

    iotest::TempFolder mData;
    iotest::TempFolder mScratch;
};

TEST_F(FirstStartTest, TheIntroAndEachGuideRunOnceFromANewDataFolder) {
    const std::string script = std::string(platform::SourceAssetsDir()) + "/../tests/e2e/first_start.script";
    std::string err;
    ASSERT_EQ(Ironvale("--script '" + script + "'", err), 0) << err;

    const std::optional<std::string> prefs = iotest::ReadFile(mData / "prefs.json");
    ASSERT_TRUE(prefs.has_value());
    const nlohmann::json stored = nlohmann::json::parse(*prefs, nullptr, false);
    ASSERT_FALSE(stored.is_discarded()) << *prefs;
    for (const char* key : {"IsDoneIntro", "FirstOpen", "FirstBattle"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(stored["ints"][key], 1);
    }
    // The infinite mode's guide waits for the player's first infinite battle.
    EXPECT_FALSE(stored["ints"].contains("FirstInfinitiBattle"));

    const std::optional<std::string> analytics = iotest::ReadFile(mData / "analytics.jsonl");
    ASSERT_TRUE(analytics.has_value());
    for (const char* event : {"\"TUT_FirstOpen\"", "\"TUT_FirstBattle\""}) {
        SCOPED_TRACE(event);
        EXPECT_NE(analytics->find(event), std::string::npos);
    }
    EXPECT_EQ(analytics->find("\"SkipIntro\""), std::string::npos) << "the intro was seen, not skipped";
}

}  // namespace
