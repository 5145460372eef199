// Atomic writes with a backup, recovery from damaged saves, and the save-file record format.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/io/Base64.h"
#include "platform/io/Clock.h"
#include "platform/io/SaveFile.h"
#include "support/LogGuard.h"

namespace {

namespace savefile = platform::savefile;
using iotest::ReadFile;
using iotest::WriteFile;
using nlohmann::ordered_json;
using savefile::Source;

/// Accepts JSON objects only, like a record decoder would.
std::optional<ordered_json> DecodeObject(std::string_view text) {
    auto value = savefile::DecodeRecord(text);
    // Valid JSON of another kind, such as an array, is turned into nullopt, which is how a decoder
    // reports damage to the loader.
    if (!value || !value->is_object()) return std::nullopt;
    return value;
}

// Builds a save that decodes; the version number lets a test tell which file a load took its value
// from.
std::string Record(int version) {
    return savefile::EncodeRecord(ordered_json{{"version", version}});
}

TEST(SaveFileWriteTest, KeepsThePreviousContentAsBackup) {
    iotest::TempFolder folder;
    const auto file = folder / "p.abx";

    ASSERT_TRUE(savefile::WriteAtomic(file, "first"));
    EXPECT_EQ(ReadFile(file), "first");
    // The first write had no earlier content to keep, so there is no backup yet.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"p.abx"});

    ASSERT_TRUE(savefile::WriteAtomic(file, "second"));
    ASSERT_TRUE(savefile::WriteAtomic(file, "third"));
    EXPECT_EQ(ReadFile(file), "third");
    // After three writes the backup holds the second, so it is replaced on each save and does not
    // stay at the first content.
    EXPECT_EQ(ReadFile(folder / "p.abx.bak"), "second");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"p.abx", "p.abx.bak"}))
        << "no temporary file is left";
    EXPECT_EQ(savefile::ReadText(file), "third");
}

TEST(SaveFileWriteTest, FailsWithAReasonAndLeavesTheOldFileAlone) {
    iotest::TempFolder folder;
    std::string error;
    // The parent folder does not exist, and the write fails instead of creating it.
    EXPECT_FALSE(savefile::WriteAtomic(folder / "missing" / "p.abx", "x", &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;

    // A folder standing where the file should be cannot be replaced by a file.
    const auto blocked = folder / "blocked";
    std::filesystem::create_directory(blocked);
    WriteFile(blocked / "inside", "kept");
    // Emptied so that the check below sees the reason of the second failure and not the text left
    // from the first.
    error.clear();
    EXPECT_FALSE(savefile::WriteAtomic(blocked, "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFile(blocked / "inside"), "kept");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"blocked"})) << "the temporary file is removed";
}

TEST(SaveFileReadTest, ReadsWholeFilesAndNothingElse) {
    iotest::TempFolder folder;
    // The explicit length keeps all five bytes; without it the string would end at the zero byte
    // and hold just "a". The "\r\n" shows that line ends are not translated.
    const std::string bytes("a\0b\r\n", 5);
    WriteFile(folder / "f", bytes);
    EXPECT_EQ(savefile::ReadText(folder / "f"), bytes);
    EXPECT_FALSE(savefile::ReadText(folder / "nothing").has_value());
    EXPECT_FALSE(savefile::ReadText(folder.Path()).has_value());
}

class LoadWithRecoveryTest : public testing::Test {
  protected:
    // A clock standing still makes the time stamp in the names of files moved aside predictable.
    void SetUp() override { platform::Clock::SetCurrent(&mClock); }
    // The clock is a member of the fixture and dies with it, so the global pointer to it must be
    // cleared first.
    void TearDown() override { platform::Clock::SetCurrent(nullptr); }

    /// Runs the load and returns the lines it logged.
    std::vector<std::string> Load(savefile::Loaded& loaded) {
        // The log keeps lines from before this call, so the size now marks where the lines of this
        // load begin.
        const std::size_t before = testsupport::LoggedLines().size();
        loaded = savefile::LoadWithRecovery(mFile, DecodeObject);
        const auto& lines = testsupport::LoggedLines();
        return {lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()};
    }

    platform::ManualClock mClock{platform::DateTime::FromParts(2026, 3, 4, 5, 6, 7)};
    // Must stay above mFile and mBackup, whose initialisers use it: members are initialised in the
    // order of their declaration.
    iotest::TempFolder mFolder;
    std::filesystem::path mFile = mFolder / "p.abx";
    std::filesystem::path mBackup = mFolder / "p.abx.bak";
    // The time of mClock, 2026-03-04 05:06:07, in the form used in file names; change both
    // together.
    const std::string mStamp = "20260304T050607Z";
};

TEST_F(LoadWithRecoveryTest, FollowsTheFileTheBackupAndTheDefaultInTurn) {
    const std::string good = Record(1);
    const std::string backup = Record(2);
    const std::string damaged = "not a save";
    struct Case {
        const char* name;
        std::optional<std::string> file, bak;  ///< none: no such file
        Source source;
        std::optional<int> version;
        // In sorted order, as Names() returns them, so "p.abx.bak" comes before
        // "p.abx.corrupt-...".
        std::vector<std::string> namesAfter;
        bool warns;
    };
    const std::string fileAside = "p.abx.corrupt-" + mStamp;
    const std::string bakAside = "p.abx.bak.corrupt-" + mStamp;
    // An empty string writes an empty file, which counts as damaged, while {} writes none. A
    // damaged file is moved aside under a stamped name, and a backup that is used stays where it
    // is without being copied over the lost file.
    const Case cases[] = {
        {"good file", good, backup, Source::File, 1, {"p.abx", "p.abx.bak"}, false},
        {"nothing saved yet", {}, {}, Source::None, {}, {}, false},
        {"file lost, backup kept", {}, backup, Source::Backup, 2, {"p.abx.bak"}, true},
        {"damaged file", damaged, backup, Source::Backup, 2, {"p.abx.bak", fileAside}, true},
        {"damaged file, no backup", damaged, {}, Source::None, {}, {fileAside}, true},
        {"both damaged", damaged, "", Source::None, {}, {bakAside, fileAside}, true},
        {"empty file", "", backup, Source::Backup, 2, {"p.abx.bak", fileAside}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one folder and one stamp, so a file moved aside by an earlier case would
        // change the name the next one gets.
        for (const auto& name : mFolder.Names()) std::filesystem::remove(mFolder / name);
        if (c.file) WriteFile(mFile, *c.file);
        if (c.bak) WriteFile(mBackup, *c.bak);

        savefile::Loaded loaded;
        const auto lines = Load(loaded);
        EXPECT_EQ(loaded.source, c.source);
        EXPECT_EQ(loaded.value.has_value(), c.version.has_value());
        if (loaded.value && c.version) {
            EXPECT_EQ((*loaded.value)["version"], *c.version);
        }
        EXPECT_EQ(mFolder.Names(), c.namesAfter);
        // One line covers the whole load, even when both the file and its backup are damaged.
        EXPECT_EQ(lines.size(), c.warns ? 1u : 0u);
    }
}

TEST_F(LoadWithRecoveryTest, TheWarningNamesTheFiles) {
    WriteFile(mFile, "garbage");
    WriteFile(mBackup, Record(2));
    savefile::Loaded loaded;
    const auto lines = Load(loaded);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(mFile.string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(mFile.string() + ".corrupt-" + mStamp), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(mBackup.string()), std::string::npos) << lines[0];
}

TEST_F(LoadWithRecoveryTest, NeverOverwritesAFileMovedAsideBefore) {
    const std::string aside = mFile.string() + ".corrupt-" + mStamp;
    WriteFile(aside, "earlier");
    // With the plain stamped name and "-1" both taken, the next free name ends in "-2".
    WriteFile(aside + "-1", "earlier still");
    WriteFile(mFile, "garbage");

    savefile::Loaded loaded;
    Load(loaded);
    EXPECT_EQ(ReadFile(aside), "earlier");
    EXPECT_EQ(ReadFile(aside + "-1"), "earlier still");
    EXPECT_EQ(ReadFile(aside + "-2"), "garbage");
    // The damaged file is renamed and not copied, so its old place is free.
    EXPECT_FALSE(std::filesystem::exists(mFile));
}

TEST_F(LoadWithRecoveryTest, ADecoderThatThrowsCountsAsDamage) {
    // The first load succeeds with a working decoder, which leaves the throwing one as the only
    // cause of the result below.
    WriteFile(mFile, Record(1));
    savefile::Loaded loaded;
    Load(loaded);
    ASSERT_EQ(loaded.source, Source::File);

    loaded = savefile::LoadWithRecovery(mFile, [](std::string_view) -> std::optional<ordered_json> {
        throw std::runtime_error("bad record");
    });
    // The exception does not escape the load; with no backup to fall back on, the source is None.
    EXPECT_EQ(loaded.source, Source::None);
    EXPECT_TRUE(std::filesystem::exists(mFile.string() + ".corrupt-" + mStamp));
}

TEST_F(LoadWithRecoveryTest, ASaveAfterRecoveryKeepsTheGoodBackup) {
    WriteFile(mFile, "garbage");
    WriteFile(mBackup, Record(2));
    savefile::Loaded loaded;
    Load(loaded);
    ASSERT_EQ(loaded.source, Source::Backup);

    // The recovery moved the damaged file aside, so this write finds no earlier file to back up.
    // Were the garbage still in place, it would replace the good version 2 in the backup.
    ASSERT_TRUE(savefile::WriteAtomic(mFile, Record(3)));
    EXPECT_EQ(ReadFile(mBackup), Record(2));
    EXPECT_EQ((*savefile::LoadWithRecovery(mFile, DecodeObject).value)["version"], 3);
}

TEST(SaveRecordTest, IsBase64OfCompactJsonInKeyOrder) {
    ordered_json record;
    record["mZeta"] = 1;
    record["mAlpha"] = ordered_json::array({true, "\xc3\xa9"});
    record["mMid"] = 0.5;
    const std::string text = savefile::EncodeRecord(record);
    EXPECT_EQ(platform::base64::Decode(text), "{\"mZeta\":1,\"mAlpha\":[true,\"\xc3\xa9\"],\"mMid\":0.5}");
    EXPECT_EQ(text.find_first_of("\r\n "), std::string::npos) << "one line";

    const auto back = savefile::DecodeRecord(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->dump(), record.dump());
    // A line break after eight characters, two whole Base64 groups, must be skipped by the
    // decoder.
    EXPECT_EQ(savefile::DecodeRecord(text.substr(0, 8) + "\n" + text.substr(8)), record) << "line-wrapped";
}

TEST(SaveRecordTest, RefusesTextThatDoesNotDecode) {
    using platform::base64::Encode;
    // The two quotes and 1,048,575 letters make 1,048,577 bytes, one more than 1 MiB.
    const std::string big = "\"" + std::string((1u << 20) - 1, 'a') + "\"";
    // "e30" is the Base64 of "{}" without its closing "=". The 70 nested arrays are balanced, so
    // their depth is the only reason to refuse them.
    const std::pair<std::string, const char*> cases[] = {
        {"", "empty"},
        {"e30", "truncated Base64"},
        {"{}", "plain JSON, not Base64"},
        {Encode("{\"a\":"), "truncated JSON"},
        {Encode("hello"), "not JSON"},
        {Encode(big), "over 1 MiB once decoded"},
        {Encode(std::string(70, '[') + std::string(70, ']')), "too deep"},
    };
    for (const auto& [text, why] : cases) {
        EXPECT_FALSE(savefile::DecodeRecord(text).has_value()) << why;
    }
    // Two letters fewer than 1 MiB plus the two quotes make exactly 1,048,576 bytes: the limit
    // itself is still accepted.
    EXPECT_TRUE(savefile::DecodeRecord(Encode("\"" + std::string((1u << 20) - 2, 'a') + "\"")).has_value());
}

TEST(SaveRecordTest, InvalidUtf8IsReplacedNotThrown) {
    // The byte 0xff cannot occur in UTF-8, and the JSON library throws on it by default when
    // writing text.
    const ordered_json record{{"name", "bad \xff byte"}};
    std::string text;
    ASSERT_NO_THROW(text = savefile::EncodeRecord(record));
    const auto back = savefile::DecodeRecord(text);
    ASSERT_TRUE(back.has_value());
    // The bytes ef bf bd are U+FFFD, the replacement character. The damage to the name is lasting,
    // but the rest of the record is saved.
    EXPECT_EQ((*back)["name"], "bad \xef\xbf\xbd byte");
}

}  // namespace

namespace {

/// Saves into a folder that cannot take them are said once, until a save goes through again.
TEST(SaveFileWriteTest, AFailingFolderIsReportedOnceUntilASaveSucceeds) {
    iotest::TempFolder folder;
    // Whether a failure was already reported is remembered outside this test, so it is reset here
    // and again at the end to keep tests independent of their order.
    savefile::ForgetReportedFailure();
    const auto failOnce = [&folder] {
        std::string error;
        // The folder "gone" does not exist, so this write fails; a success would return without a
        // report and the counts below would not be reached.
        if (savefile::WriteAtomic(folder / "gone" / "p.abx", "x", &error)) return;
        savefile::ReportWriteFailure(platform::log::Level::Error, "profile not saved: " + error);
    };
    testsupport::ExpectLogErrors errors;
    for (int save = 0; save < 8; ++save) failOnce();
    EXPECT_EQ(errors.Count(), 1) << "eight failed saves of one battle, one error";
    EXPECT_TRUE(testsupport::Logged("later saves that fail are not reported again"));

    // This good save goes to another path than the failing ones, yet it is enough to make the next
    // failure count as new.
    ASSERT_TRUE(savefile::WriteAtomic(folder / "p.abx", "x"));
    failOnce();
    EXPECT_EQ(errors.Count(), 2) << "a failure after a good save is new";
    savefile::ForgetReportedFailure();
}

/// A look at the files changes nothing: what a load would repair is only described.
TEST_F(LoadWithRecoveryTest, ReadingWithoutRepairMovesNothing) {
    WriteFile(mFile, "broken");
    WriteFile(mBackup, Record(2));
    // A half-written temporary file must also survive a read without repair.
    WriteFile(mFolder / "p.abx.tmp-a1b2c3", "half");
    const std::vector<std::string> before = mFolder.Names();
    std::string damage;
    const savefile::Loaded loaded = savefile::ReadWithoutRepair(mFile, DecodeObject, &damage);
    EXPECT_EQ(loaded.source, savefile::Source::Backup);
    // The text is compared whole, so rewording the message in the reader means changing it here
    // too.
    EXPECT_EQ(damage, mFile.string() + " does not decode; the backup " + mBackup.string() + " is used");
    EXPECT_EQ(mFolder.Names(), before);
}

}  // namespace
