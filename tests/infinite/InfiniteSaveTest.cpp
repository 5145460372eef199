// The infinite mode's two saved numbers read from a damaged save: the best level and the infinity gems are
// clamped or kept with one warning each, and the rest of the save survives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "profile/ProfileCodec.h"
#include "support/LogGuard.h"

namespace {

using playerProfile::Json;
using playerProfile::PlayerProfile;

// Feeds damaged numbers through the profile reader and checks both the values that come out and
// the warnings logged on the way. The two fields are taken as raw JSON, so a case can put a
// string, an array or an object where a number belongs. The gems go in as a second inventory entry
// beside 500 coins, and those coins and the battle id 7 serve as the healthy data that must come
// through unchanged.
Json SaveWith(const Json& bestLevel, const Json& gems) {
    Json record = Json::parse(
        R"({"mArmy": {"mListArmies": []}, "mInventory": {"mItemList": [{"mId": 0, "mNumOfItem": 500}]},
                                   "mCurrentBattleID": 7})");
    record["mHegistInfinitiBattle"] = bestLevel;
    record["mInventory"]["mItemList"].push_back(Json{{"mId", 8}, {"mNumOfItem", gems}});
    return record;
}

/// Lines logged from the `from`-th on that name the key.
int LinesNaming(std::size_t from, const std::string& key) {
    const std::vector<std::string>& lines = testsupport::LoggedLines();
    int count = 0;
    // Starting at the given line leaves out the warnings of earlier cases, which stay in the same
    // log.
    for (std::size_t i = from; i < lines.size(); ++i)
        count += lines[i].find(key) != std::string::npos ? 1 : 0;
    return count;
}

TEST(InfiniteSaveTest, BadBestLevelsAndGemCountsAreClampedWithOneWarningAndTheSaveIsKept) {
    struct Case {
        Json bestLevel, gems;
        int expectedLevel, expectedGems;
        bool warnsLevel, warnsGems;
    };
    // Negative and non-numeric values fall to the lowest allowed, 1 for the level and 0 for the
    // gems. A fraction loses its decimals, 4.5 to 4, and still warns because the value was
    // changed. 1e12 does not fit a 32-bit int, so it must be limited before it is narrowed.
    for (const Case& c : std::vector<Case>{
             {12, 40, 12, 40, false, false},
             {-5, -3, 1, 0, true, true},
             {2000000000, 1e12, PlayerProfile::MAX_INFINITE_LEVEL, PlayerProfile::MAX_INFINITY_GEMS, true,
              true},
             {"seven", "lots", 1, 0, true, true},
             {Json::array({3}), Json::object(), 1, 0, true, true},
             {4.5, 9.9, 4, 9, true, true},
         }) {
        const std::size_t before = testsupport::LoggedLines().size();
        std::string problem;
        const std::optional<PlayerProfile> profile =
            playerProfile::ProfileFromJson(SaveWith(c.bestLevel, c.gems), &problem);
        ASSERT_TRUE(profile) << problem;
        EXPECT_EQ(profile->mHegistInfinitiBattle, c.expectedLevel) << c.bestLevel.dump();
        EXPECT_EQ(profile->GetInventoryProfile().GetQuantityById(playerProfile::ITEM_INFINITY_GEM),
                  c.expectedGems)
            << c.gems.dump();
        EXPECT_EQ(profile->GetInventoryProfile().GetQuantityById(playerProfile::ITEM_COIND), 500);
        EXPECT_EQ(profile->mCurrentBattleID, 7);
        EXPECT_EQ(LinesNaming(before, "mHegistInfinitiBattle"), c.warnsLevel ? 1 : 0) << c.bestLevel.dump();
        // The coin entry uses the same key, so a needless warning about its valid 500 would also
        // raise this count.
        EXPECT_EQ(LinesNaming(before, "mNumOfItem"), c.warnsGems ? 1 : 0) << c.gems.dump();
    }
}

}  // namespace
