// Resource lookup by path, and the paths it refuses.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/io/Resources.h"
#include "support/LogGuard.h"

namespace {

// Looks up resources in a temporary folder on disk. The setup points the shared resource root at
// that folder and the teardown puts the old root back, so a test has to reach its files through
// the root alone. The tests add files, folders and symlinks beside the two prepared ones and check
// whether a load returns text or nothing.
class ResourcesTest : public testing::Test {
  protected:
    void SetUp() override {
        // Read before SetRoot below, or the teardown would restore the temporary folder.
        mOldRoot = platform::Resources::Root();
        mRoot = std::filesystem::temp_directory_path() /
                ("ironvale-res-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(mRoot / "GameData");
        std::ofstream(mRoot / "GameData/a.json") << "{\"x\":1}";
        std::ofstream(mRoot / "GameData/plain") << "plain";
        platform::Resources::SetRoot(mRoot);
    }
    void TearDown() override {
        // The root is switched back before the folder is deleted, so it does not point at a
        // removed folder.
        platform::Resources::SetRoot(mOldRoot);
        std::filesystem::remove_all(mRoot);
    }
    std::filesystem::path mRoot;
    std::filesystem::path mOldRoot;
};

TEST_F(ResourcesTest, FindsFilesWithOrWithoutExtension) {
    EXPECT_EQ(platform::Resources::LoadText("GameData/a"), "{\"x\":1}");
    EXPECT_EQ(platform::Resources::LoadText("GameData/plain"), "plain");
    EXPECT_FALSE(platform::Resources::LoadText("GameData/missing").has_value());
}

TEST_F(ResourcesTest, TemplatesAreFoundInTheirOwnFolderByTheirShortPath) {
    std::filesystem::create_directories(mRoot / "Templates/Towers");
    std::ofstream(mRoot / "Templates/Towers/EnemySpawner.json") << "{}";
    // No Towers folder stands directly under the root, so the short path can only match below
    // Templates.
    EXPECT_EQ(platform::Resources::LoadText("Towers/EnemySpawner"), "{}");
    EXPECT_EQ(platform::Resources::LoadText("Templates/Towers/EnemySpawner"), "{}");
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheAssetsFolder) {
    // The file really exists one level above the root, so "../outside" is refused for where it
    // leads and not because nothing is there.
    std::ofstream(mRoot.parent_path() / "outside.json") << "{}";
    for (const char* path : {"../outside", "/etc/passwd", "GameData/../../outside", ""}) {
        EXPECT_FALSE(platform::Resources::LoadText(path).has_value()) << path;
    }
    std::filesystem::remove(mRoot.parent_path() / "outside.json");
}

TEST_F(ResourcesTest, SymlinksMayOnlyLeadToFilesInsideTheAssetsFolder) {
    // Lies beside the root, where remove_all in the teardown does not reach, hence the removal at
    // the end of the test.
    const std::filesystem::path outside = mRoot.parent_path() / (mRoot.filename().string() + "-secret.json");
    std::ofstream(outside) << "secret";
    std::filesystem::create_directories(mRoot / "Elsewhere");
    std::filesystem::create_symlink(outside, mRoot / "GameData/leak.json");
    // Through this link the outside file has a path with no ".." in it, so looking at the path's
    // text is not enough to refuse it.
    std::filesystem::create_directory_symlink(mRoot.parent_path(), mRoot / "GameData/up");
    std::filesystem::create_symlink(mRoot / "GameData/a.json", mRoot / "GameData/alias.json");
    std::filesystem::create_directory_symlink(mRoot / "GameData", mRoot / "Elsewhere/data");

    const struct {
        std::string path;
        bool found;
    } cases[] = {{"GameData/leak", false},
                 {"GameData/up/" + outside.stem().string(), false},
                 {"GameData/alias", true},
                 {"Elsewhere/data/a", true}};
    for (const auto& c : cases) {
        // Made anew for each case, so the count covers one load only.
        testsupport::ExpectLogErrors errors;
        EXPECT_EQ(platform::Resources::LoadText(c.path).has_value(), c.found) << c.path;
        EXPECT_EQ(errors.Count(), c.found ? 0 : 1) << c.path;
        if (!c.found) {
            EXPECT_TRUE(testsupport::Logged("leads outside the assets folder")) << c.path;
        }
    }
    std::filesystem::remove(outside);
}

}  // namespace
