// Where the data folder is found, and the file names it refuses.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TempFolder.h"
#include "platform/io/DataFolder.h"
#include "support/LogGuard.h"

namespace {

using platform::DataFolder;

/// Sets or clears environment variables for one test and puts the old values back.
class EnvScope {
  public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied before the variable changes, because setenv may invalidate the
        // pointer from getenv. An unset variable is stored as nullopt, apart from an empty one, so
        // that it can be unset again.
        mSaved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvScope() {
        // Newest first, because a test may set the same name several times and the oldest saved
        // value must be written last. In the table test below, HOME is saved once per case; going
        // forward would end on "/home/u" and not on the value from before the test.
        for (auto it = mSaved.rbegin(); it != mSaved.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};

class DataFolderTest : public testing::Test {
  protected:
    // The folder is global state, so it is cleared here to keep it from reaching the next test.
    void TearDown() override { DataFolder::Clear(); }
    EnvScope mEnv;
};

// The order is the given folder, IRONVALE_DATA_DIR, XDG_DATA_HOME, then HOME. The first two are
// used as they are, the others get a subfolder. An empty variable counts as unset, and a relative
// XDG_DATA_HOME is passed over. With nothing to go by, the result is an empty path.
TEST_F(DataFolderTest, ResolvesTheGivenFolderThenTheEnvironment) {
    struct Case {
        const char* given;
        const char* dataDir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/given", "/env", "/xdg", "/home/u", "/given"},
        {"", "/env", "/xdg", "/home/u", "/env"},
        {"", nullptr, "/xdg", "/home/u", "/xdg/ironvale"},
        {"", "", "/xdg", "/home/u", "/xdg/ironvale"},
        {"", nullptr, "relative", "/home/u", "/home/u/.local/share/ironvale"},
        {"", nullptr, nullptr, "/home/u", "/home/u/.local/share/ironvale"},
        {"", nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        mEnv.Set("IRONVALE_DATA_DIR", c.dataDir);
        mEnv.Set("XDG_DATA_HOME", c.xdg);
        mEnv.Set("HOME", c.home);
        EXPECT_EQ(DataFolder::Resolve(c.given), std::filesystem::path(c.expected)) << c.expected;
    }
}

TEST_F(DataFolderTest, SetCreatesTheFolderWithItsParents) {
    iotest::TempFolder temp;
    const auto folder = temp / "a" / "b";
    ASSERT_TRUE(DataFolder::Set(folder));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(DataFolder::Get(), folder);
    EXPECT_EQ(DataFolder::File("p.abx"), folder / "p.abx");

    iotest::WriteFile(temp / "file", "x");
    std::string error;
    // "file" is a regular file, so no folder can be created below it, whatever rights the test
    // runs with.
    EXPECT_FALSE(DataFolder::Set(temp / "file" / "sub", &error));
    EXPECT_NE(error.find("cannot create data folder"), std::string::npos) << error;
    EXPECT_EQ(DataFolder::Get(), folder) << "a failed Set keeps the folder";
}

TEST_F(DataFolderTest, FileRefusesNamesThatLeaveTheFolder) {
    iotest::TempFolder temp;
    ASSERT_TRUE(DataFolder::Set(temp.Path()));
    // A refused name gives an empty path. The backslash is refused too, although it is an ordinary
    // character in POSIX file names.
    for (const char* name : {"", ".", "..", "../p.abx", "sub/p.abx", "/etc/passwd", "a\\b"}) {
        EXPECT_EQ(DataFolder::File(name), std::filesystem::path()) << name;
    }
    EXPECT_TRUE(testsupport::Logged("not a plain file name"));
    EXPECT_EQ(DataFolder::File("..p.abx"), temp / "..p.abx") << "dots inside a name are fine";
}

TEST_F(DataFolderTest, WithoutAFolderNoFileIsNamed) {
    iotest::TempFolder temp;
    // The variable names a usable folder, yet Get and File do not fall back on it: a folder counts
    // only once Set has been called.
    mEnv.Set("IRONVALE_DATA_DIR", (temp / "later").c_str());
    DataFolder::Clear();
    EXPECT_EQ(DataFolder::Get(), std::filesystem::path());
    EXPECT_EQ(DataFolder::File("p.abx"), std::filesystem::path());
    EXPECT_TRUE(testsupport::Logged("no data folder set"));
    EXPECT_FALSE(std::filesystem::exists(temp / "later")) << "nothing is created until Set";
}

}  // namespace
