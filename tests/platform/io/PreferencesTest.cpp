// The preferences store: typed values, saving on every change, and recovery of a damaged file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "platform/io/Json.h"
#include "platform/io/Preferences.h"
#include "support/LogGuard.h"

namespace {

using platform::Preferences;

// Preferences is one global store, so each test opens it on a file in its own folder and closes it
// again. TearDown runs before mFolder is destroyed, so the store has let go of the file by then.
class PreferencesTest : public testing::Test {
  protected:
    void SetUp() override { Preferences::Open(mFile); }
    void TearDown() override { Preferences::Close(); }

    // Close forgets the values in memory, so whatever is read afterwards must have come from the
    // file.
    void Reopen() {
        Preferences::Close();
        Preferences::Open(mFile);
    }

    iotest::TempFolder mFolder;
    // Built from mFolder, so it has to be declared after it.
    std::filesystem::path mFile = mFolder / "prefs.json";
};

TEST_F(PreferencesTest, ValuesSurviveCloseAndOpen) {
    Preferences::SetInt("UnlockLevel1", 1);
    Preferences::SetInt("Lowest", std::numeric_limits<int>::min());
    Preferences::SetFloat("SoundVolume", 0.1f);
    Preferences::SetFloat("MusicVolum", -3.25e-7f);
    Preferences::SetString("IdleRewardTime", "2026-12-23T10:49:54Z");
    Preferences::SetString("Name", "caf\xc3\xa9 \"quoted\"\n");
    Reopen();
    EXPECT_EQ(Preferences::GetInt("UnlockLevel1"), 1);
    EXPECT_EQ(Preferences::GetInt("Lowest"), std::numeric_limits<int>::min());
    // Compared exactly, without a tolerance: the saved text must hold enough digits to give back
    // the same float.
    EXPECT_EQ(Preferences::GetFloat("SoundVolume"), 0.1f);
    EXPECT_EQ(Preferences::GetFloat("MusicVolum"), -3.25e-7f);
    EXPECT_EQ(Preferences::GetString("IdleRewardTime"), "2026-12-23T10:49:54Z");
    EXPECT_EQ(Preferences::GetString("Name"), "caf\xc3\xa9 \"quoted\"\n");
}

TEST_F(PreferencesTest, TheFileHoldsOneSectionPerType) {
    Preferences::SetInt("a", 3);
    Preferences::SetFloat("b", 0.5f);
    Preferences::SetString("c", "v");
    // The file is read while the store is still open and without a call to Save.
    const auto text = iotest::ReadFile(mFile);
    ASSERT_TRUE(text.has_value()) << "every change is saved at once";
    const auto document = platform::json::ParseChecked(*text);
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->dump(), R"({"ints":{"a":3},"floats":{"b":0.5},"strings":{"c":"v"}})");
}

TEST_F(PreferencesTest, AKeyHasOneTypeAndOtherTypesReadAsDefault) {
    Preferences::SetInt("k", 7);
    // A value of another type is not converted: the caller gets its own default, 2.5, and not 7.
    EXPECT_EQ(Preferences::GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(Preferences::GetString("k", "none"), "none");

    Preferences::SetString("k", "text");
    EXPECT_EQ(Preferences::GetInt("k", -1), -1) << "setting another type replaces the value";
    EXPECT_EQ(Preferences::GetString("k"), "text");
    // The old int must be gone from the file as well, or "k" would come back in two sections.
    Reopen();
    EXPECT_EQ(Preferences::GetInt("k", -1), -1);
    EXPECT_EQ(Preferences::GetString("k"), "text");

    EXPECT_EQ(Preferences::GetInt("missing"), 0);
    EXPECT_EQ(Preferences::GetFloat("missing"), 0.0f);
    EXPECT_EQ(Preferences::GetString("missing"), "");
    EXPECT_EQ(Preferences::GetString("IdleRewardTime", "null"), "null");
}

TEST_F(PreferencesTest, DeletionsAreSavedToo) {
    Preferences::SetInt("a", 1);
    Preferences::SetFloat("b", 1.0f);
    Preferences::SetString("c", "x");
    Preferences::DeleteKey("a");
    // Deleting a key that does not exist is allowed and leaves the others alone.
    Preferences::DeleteKey("never-set");
    Reopen();
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_TRUE(Preferences::HasKey("b"));
    EXPECT_TRUE(Preferences::HasKey("c"));

    Preferences::DeleteAll();
    Reopen();
    EXPECT_FALSE(Preferences::HasKey("b"));
    EXPECT_FALSE(Preferences::HasKey("c"));
}

TEST_F(PreferencesTest, WithoutAFileValuesLiveInMemoryOnly) {
    Preferences::Close();
    Preferences::SetInt("FirstOpen", 1);
    EXPECT_EQ(Preferences::GetInt("FirstOpen"), 1);
    // Save reports success although there is no file to write to, so callers need not treat a
    // store held in memory as a failure.
    EXPECT_TRUE(Preferences::Save());
    EXPECT_FALSE(std::filesystem::exists(mFile));
    Preferences::Close();
    EXPECT_FALSE(Preferences::HasKey("FirstOpen"));
}

TEST_F(PreferencesTest, ADamagedFileIsMovedAsideAndTheBackupUsed) {
    // Each Set saves, and the save of 4 keeps the previous file as the backup. prefs.json then
    // holds 4 and prefs.json.bak holds 3. Once the main file is cut short below, 4 is lost and 3
    // is what can be recovered.
    Preferences::SetInt("TutStep", 3);
    Preferences::SetInt("TutStep", 4);
    Preferences::Close();
    iotest::WriteFile(mFile, "{\"ints\":{\"TutStep\":");

    Preferences::Open(mFile);
    EXPECT_EQ(Preferences::GetInt("TutStep"), 3) << "the backup holds the value before the last change";
    EXPECT_TRUE(testsupport::Logged("prefs.json did not decode"));
    const auto names = mFolder.Names();
    // Two names means that the damaged file was renamed and that loading the backup did not write
    // a new prefs.json. The indexes below rely on ".bak" being listed before ".corrupt-".
    EXPECT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "prefs.json.bak");
    EXPECT_EQ(names[1].rfind("prefs.json.corrupt-", 0), 0u) << names[1];

    Preferences::Close();
    // This is valid JSON, but an array: the store needs an object at the top, so the file counts
    // as damaged all the same.
    iotest::WriteFile(mFile, "[1, 2]");
    iotest::WriteFile(mFolder / "prefs.json.bak", "\x00\x01");
    Preferences::Open(mFile);
    EXPECT_FALSE(Preferences::HasKey("TutStep")) << "nothing decodes: an empty store";
}

TEST_F(PreferencesTest, EntriesOfTheWrongTypeInTheFileAreDropped) {
    Preferences::Close();
    // "big" exceeds the largest int, 2147483647, "half" is not whole, and "text" is a string that
    // is not converted. A whole number is accepted as a float, so "f" reads as 1.0. The unknown
    // section "other" is passed over without a message.
    iotest::WriteFile(mFile, R"({"ints":{"ok":2,"big":9999999999,"half":0.5,"text":"1"},
                                "floats":{"f":1,"g":"x"},"strings":{"s":"v","n":3},"other":{}})");
    // Counted just before Open, so that only the lines logged by this load are measured.
    const std::size_t before = testsupport::LoggedLines().size();
    Preferences::Open(mFile);
    // Said once, naming every entry left out.
    ASSERT_EQ(testsupport::LoggedLines().size(), before + 1);
    EXPECT_EQ(
        testsupport::LoggedLines().back(),
        R"(prefs.json: entries of the wrong type left out: "big" of "ints", "half" of "ints", "text" of )"
        R"("ints", "g" of "floats", "n" of "strings")");
    EXPECT_EQ(Preferences::GetInt("ok"), 2);
    EXPECT_FALSE(Preferences::HasKey("big"));
    EXPECT_FALSE(Preferences::HasKey("half"));
    EXPECT_FALSE(Preferences::HasKey("text"));
    EXPECT_EQ(Preferences::GetFloat("f"), 1.0f);
    EXPECT_FALSE(Preferences::HasKey("g"));
    EXPECT_EQ(Preferences::GetString("s"), "v");
    EXPECT_FALSE(Preferences::HasKey("n"));
}

}  // namespace
