// The player profile: first run, the save file's round trip and format, victories, heroes and claims.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "profile/ProfileFixture.h"
#include "services/ServiceSettings.h"
#include "support/LogGuard.h"
#include "support/ProcessRun.h"

namespace profiletest {
namespace {

using platform::services::AnalyticsEvent;
using playerProfile::BattleSave;
using playerProfile::Json;
using playerProfile::PlayerProfile;

// Exercises the profile singleton through its calls, the record it leaves on disk and the events
// and scores it sends out. Load() puts a fresh object into the singleton and then reads the save
// file if there is one, so a second Load() after SaveProfile() stands for a restart. Every
// reference Load() returns names that same singleton, so anything to be compared across a reload
// has to be copied first. Victories report to the fixture's recording event sink and local
// leaderboard, which the later tests read back.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

/// Output of a shell command.
std::string ShellOutput(const std::string& command) {
    // Only the text is passed on, so a caller has to notice a failed command from what the text
    // contains.
    return testsupport::RunShell(command).out;
}

using PlayerProfileTest = ProfileTest;

TEST_F(PlayerProfileTest, FirstRunIsANewPlayersProfileAndWritesNothing) {
    PlayerProfile& profile = Load();
    EXPECT_EQ(profile.GetInventoryProfile().GetQuantityById(playerProfile::ITEM_COIND), 1000);
    EXPECT_EQ(profile.GetInventoryProfile().GetQuantityById(playerProfile::ITEM_CASH), 50);
    const auto& troops = profile.GetArmyProfile().mListArmies;
    // Stops the test here on a wrong count, because the next lines index both entries.
    ASSERT_EQ(troops.size(), 2u);
    EXPECT_EQ(troops[0], playerProfile::ArmyDefine(0, 1, 0));
    EXPECT_EQ(troops[1], playerProfile::ArmyDefine(1, 1, 0));
    EXPECT_EQ(profile.GetArmyProfile().mListForm.size(), 4u);
    ASSERT_EQ(profile.GetArmyProfile().mListPortal.size(), 2u);
    EXPECT_EQ(profile.GetArmyProfile().mListPortal[1], playerProfile::PortalDef(1, 0, 7, 6.0f, 100));
    EXPECT_EQ(profile.GetCurrentBattleID(), 1);
    EXPECT_EQ(profile.GetHegistInfiniti(), 1);
    EXPECT_EQ(profile.GetCurrentHero(), -1);
    EXPECT_EQ(profile.GetInitTroopID(), 0);
    EXPECT_EQ(profile.GetTotalInitTroop(), 5);
    EXPECT_EQ(profile.GetNextLvlUpdateInitTroop(), 300);
    // The claim list is optional in memory: a new player has no list at all, which differs from
    // having an empty one.
    EXPECT_FALSE(profile.mListRewardPathClaimed.has_value());
    // Loading alone must not create the file; only a save does.
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

TEST_F(PlayerProfileTest, SaveThenLoadGivesTheSameRecord) {
    PlayerProfile& profile = Load();
    profile.WinBattle(1, 3);
    profile.UnlockHero(0);
    profile.ClaimRewardPathItem(4);
    profile.GetArmyProfile().AddCard(5, 7);
    // Taken as a separate record because the Load() below resets the very object that profile
    // refers to; comparing the object afterwards would only compare it with itself.
    const Json before = playerProfile::ProfileToJson(profile);
    ASSERT_TRUE(profile.SaveProfile());

    const Json after = playerProfile::ProfileToJson(Load());
    EXPECT_EQ(after, before);
    // Checks the file apart from the loader, so a loss while writing can be told from a loss while
    // reading.
    EXPECT_EQ(Stored(SavePath()), before);
}

TEST_F(PlayerProfileTest, TheSaveIsStandardBase64OfJsonInDeclarationOrder) {
    ASSERT_TRUE(Load().SaveProfile());
    // Decoded with the system tool instead of the game's own decoder, so an encoder and decoder
    // that share the same departure from the standard would still fail.
    const std::string json = ShellOutput("base64 -d < '" + SavePath().string() + "'");
    // With exceptions turned off, malformed text gives a value that is not an object, and the next
    // assertion prints the text.
    const Json record = Json::parse(json, nullptr, false);
    ASSERT_TRUE(record.is_object()) << json;
    const std::vector<std::string> keys = Keys(record);
    const std::vector<std::string> expected = {"mArmy",
                                               "mInventory",
                                               "mListWinBattle",
                                               "mCurrentBattleID",
                                               "mListRewardPathClaimed",
                                               "mHegistInfinitiBattle"};
    // Guards the begin() + 6 below. Keys after the sixth are left open, so fields added at the end
    // do not break this test.
    ASSERT_GE(keys.size(), expected.size());
    // Alphabetical order would put mCurrentBattleID second, so this also shows that the record
    // keeps the order in which keys were inserted.
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 6), expected);
    EXPECT_EQ(Keys(record["mArmy"]),
              (std::vector<std::string>{"mListArmies", "mListForm", "mListPortal", "mSelectedFormId"}));
    EXPECT_EQ(Keys(record["mInventory"]["mItemList"][0]),
              (std::vector<std::string>{"mId", "mNumOfItem", "mIconPath"}));
    EXPECT_EQ(record["mListRewardPathClaimed"], Json::array());  // absent in memory, empty in the file
    EXPECT_EQ(json.find(' '), std::string::npos);                // compact
}

TEST_F(PlayerProfileTest, AKeyMissingFromTheFileKeepsItsNewProfileValue) {
    Json record = playerProfile::ProfileToJson(Load());
    record["mNextLvlCost"] = 900;
    record["mCurrentBattleID"] = 12;
    // Leaves the file without this key, so the 300 expected below can only come from the new
    // profile and not from the 900 set above.
    record.erase("mNextLvlCost");
    record["somethingNew"] = "ignored";
    // Written directly, past SaveProfile(), because the profile would not itself produce a record
    // with a missing and an unknown key.
    ASSERT_TRUE(platform::savefile::WriteAtomic(SavePath(), platform::savefile::EncodeRecord(record)));
    const PlayerProfile& loaded = Load();
    EXPECT_EQ(loaded.GetNextLvlUpdateInitTroop(), 300);
    EXPECT_EQ(loaded.GetCurrentBattleID(), 12);
}

TEST_F(PlayerProfileTest, PortalUpgradesSurviveARestart) {
    PlayerProfile& profile = Load();
    // A copy, not a reference, so the upgrade below cannot change the expected list by itself.
    std::vector<playerProfile::PortalDef> upgraded = profile.GetArmyProfile().GetListPortal();
    ASSERT_EQ(upgraded.size(), 2u);
    profile.GetArmyProfile().UpGradePortal(1, 3, 5.0f, 361);
    // Only level, interval and price change; the unlock battle is carried over. Comparing whole
    // lists also shows that portal 0 stayed as it was.
    upgraded[1] = {1, 3, upgraded[1].mUnlockLevel, 5.0f, 361};
    ASSERT_TRUE(profile.SaveProfile());
    EXPECT_EQ(Load().GetArmyProfile().GetListPortal(), upgraded);
}

TEST_F(PlayerProfileTest, AnUnsoundSavedPortalStartsAnewAndTheDataKeepsItsUnlockBattle) {
    const std::vector<playerProfile::PortalDef> defaults = Load().GetArmyProfile().GetListPortal();
    ASSERT_EQ(defaults.size(), 2u);
    struct Case {
        const char* what;
        playerProfile::PortalDef saved;
        playerProfile::PortalDef loaded;
        bool warned;
    };
    const playerProfile::PortalDef fresh = defaults[1];
    // Values run id, level, unlock battle, interval, price. The first three cases fall back to the
    // whole default entry with a warning. In the fourth, only the unlock battle 99 is replaced by
    // the default one, while level 2, interval 4 and price 300 survive. In the fifth, id 7 matches
    // nothing, so portal 1 simply has no saved entry and starts fresh without a warning.
    const Case cases[] = {
        {"below a new player's level", {1, fresh.mLevel - 1, fresh.mUnlockLevel, 4.0f, 300}, fresh, true},
        {"no interval", {1, 2, fresh.mUnlockLevel, 0.0f, 300}, fresh, true},
        {"a negative price", {1, 2, fresh.mUnlockLevel, 4.0f, -5}, fresh, true},
        {"another unlock battle", {1, 2, 99, 4.0f, 300}, {1, 2, fresh.mUnlockLevel, 4.0f, 300}, false},
        {"a portal the game lacks", {7, 2, 0, 4.0f, 300}, fresh, false},
    };
    for (const Case& c : cases) {
        PlayerProfile& profile = Load();
        profile.GetArmyProfile().GetListPortal() = {defaults[0], c.saved};
        ASSERT_TRUE(profile.SaveProfile());
        const auto warnings = [] {
            const std::vector<std::string>& lines = testsupport::LoggedLines();
            return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
                return line.find("saved portal 1 is not sound") != std::string::npos;
            });
        };
        // Must be counted after the Load() that opens the round, since that call reads the
        // previous round's file and can warn again. In the second round, for example, it meets the
        // first round's bad level.
        const auto before = warnings();
        EXPECT_EQ(Load().GetArmyProfile().GetListPortal(),
                  (std::vector<playerProfile::PortalDef>{defaults[0], c.loaded}))
            << c.what;
        EXPECT_EQ(warnings() - before, c.warned ? 1 : 0) << c.what;
    }
}

TEST_F(PlayerProfileTest, SavingBeforeLoadingNeverReplacesASave) {
    ASSERT_TRUE(Load().SaveProfile());
    const auto before = platform::savefile::ReadText(SavePath());
    // Replaces the object without calling LoadData(), which is the state that must refuse to save.
    PlayerProfile::Instance() = PlayerProfile{};
    EXPECT_FALSE(PlayerProfile::Instance().SaveProfile());
    EXPECT_EQ(platform::savefile::ReadText(SavePath()), before);
    EXPECT_TRUE(testsupport::Logged("profile not saved"));
}

TEST_F(PlayerProfileTest, SaveTellsItsListenersAndAlwaysWritesTheInstance) {
    int saves = 0;
    // Subscribed before Load() on purpose: the listeners are not part of the object that Load()
    // replaces. The single count expected below also shows that WinBattle() does not save.
    PlayerProfile::SavedListeners().Subscribe([&saves] { ++saves; });
    Load().WinBattle(3, 2);
    PlayerProfile other;
    other.mCurrentBattleID = 99;
    ASSERT_TRUE(other.SaveProfile());
    EXPECT_EQ(saves, 1);
    // Winning battle 3 moved the instance to battle 4. Finding 4 and not 99 shows that other only
    // triggered the save and its own fields were not written.
    EXPECT_EQ(Stored(SavePath())["mCurrentBattleID"], 4);
}

TEST_F(PlayerProfileTest, AFirstVictoryMovesOnAndReportsARepeatOnlyUpdatesTheStars) {
    PlayerProfile& profile = Load();
    profile.WinBattle(7, 2);
    ASSERT_EQ(profile.mListWinBattle, (std::vector<BattleSave>{{7, 2}}));
    EXPECT_EQ(profile.GetCurrentBattleID(), 8);
    EXPECT_EQ(mEvents.mEvents, (std::vector<AnalyticsEvent>{{"UserProcess", "UnlockLvl", 7}}));
    const std::string board(GameFeatures::settings::LEADERBOARD_STARS_ID);
    EXPECT_EQ(mBoard.BestScore(board), 2);

    // Emptied so that the check below sees only what the repeat victory sends.
    mEvents.mEvents.clear();
    profile.WinBattle(7, 1);
    // The latest result replaces the stored one even when it is worse: 2 stars become 1, and no
    // second entry is added.
    EXPECT_EQ(profile.mListWinBattle, (std::vector<BattleSave>{{7, 1}}));
    EXPECT_EQ(profile.GetCurrentBattleID(), 8);
    EXPECT_TRUE(mEvents.mEvents.empty());
    EXPECT_EQ(profile.GetBattleSaveByID(7)->mNumOfStar, 1);
    EXPECT_EQ(profile.GetBattleSaveByID(8), nullptr);
}

TEST_F(PlayerProfileTest, OnlyBattlesFrom120OnReportTheEndOfTheCampaign) {
    PlayerProfile& profile = Load();
    profile.WinBattle(119, 1);
    profile.WinBattle(120, 1);
    // The order counts: at 120 the campaign event precedes the unlock event, while 119 sends the
    // unlock event alone.
    EXPECT_EQ(mEvents.mEvents, (std::vector<AnalyticsEvent>{{"UserProcess", "UnlockLvl", 119},
                                                            {"Max_Lvl", "lvl100", 1},
                                                            {"UserProcess", "UnlockLvl", 120}}));
}

TEST_F(PlayerProfileTest, TheStarAchievementComesAtTenStarsAndIsReportedAgain) {
    PlayerProfile& profile = Load();
    const std::string achievement(GameFeatures::settings::ACHIEVEMENT_TEN_STARS_ID);
    profile.WinBattle(1, 3);
    profile.WinBattle(2, 3);
    profile.WinBattle(3, 3);
    // Three wins with 3 stars give 9, one short of the threshold; the single star of battle 4 then
    // makes exactly 10.
    EXPECT_EQ(profile.GetTotalBattleSaveStar(), 9);
    EXPECT_TRUE(mBoard.UnlockedAchievements().empty());

    // Lowered so that the success messages checked below reach the log.
    platform::log::SetLevel(platform::log::Level::Debug);
    profile.WinBattle(4, 1);
    EXPECT_EQ(mBoard.BestScore(std::string(GameFeatures::settings::LEADERBOARD_STARS_ID)), 10);
    EXPECT_EQ(mBoard.UnlockedAchievements(), std::vector<std::string>{achievement});
    EXPECT_TRUE(testsupport::Logged("UnlockAchievenment " + achievement + " success ! "));
    EXPECT_TRUE(testsupport::Logged(" score : 10 success ! "));

    profile.WinBattle(5, 2);
    EXPECT_EQ(mBoard.BestScore(std::string(GameFeatures::settings::LEADERBOARD_STARS_ID)), 12);
    // The total is 12 and still past the threshold, yet the board lists the achievement once.
    EXPECT_EQ(mBoard.UnlockedAchievements().size(), 1u);
}

TEST_F(PlayerProfileTest, HeroesAreUnlockedOnceAndRewardPathClaimsCreateTheirList) {
    PlayerProfile& profile = Load();
    profile.UnlockHero(1);
    profile.UnlockHero(1);
    EXPECT_EQ(profile.mListHerosUnlocked, std::vector<int>{1});
    EXPECT_TRUE(profile.IsHeroUnlocked(1));
    EXPECT_FALSE(profile.IsHeroUnlocked(0));
    EXPECT_EQ(profile.GetCurrentHero(), -1);  // unlocking does not choose

    // Asking before any claim must answer false although the list does not exist yet.
    EXPECT_FALSE(profile.IsRewardPathItemClaimed(3));
    profile.ClaimRewardPathItem(3);
    profile.ClaimRewardPathItem(3);
    EXPECT_TRUE(profile.IsRewardPathItemClaimed(3));
    // Claims are appended without a check for duplicates, unlike heroes, and the file keeps both
    // entries too.
    EXPECT_EQ(profile.mListRewardPathClaimed, (std::vector<int>{3, 3}));
    ASSERT_TRUE(profile.SaveProfile());
    EXPECT_EQ(Stored(SavePath())["mListRewardPathClaimed"], Json::array({3, 3}));
}

}  // namespace
}  // namespace profiletest
