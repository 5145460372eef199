// Daily missions: progress, completion and claims, and renewal on a new UTC day.
#include <gtest/gtest.h>

#include "features/DailyMission.h"
#include "platform/io/Base64.h"
#include "profile/ProfileFixture.h"
#include "support/LogGuard.h"

namespace profiletest {
namespace {

using GameFeatures::DailyMission;
using GameFeatures::DailyMissionConfig;
using GameFeatures::DailyMissionSystem;
using platform::DateTime;
using platform::services::AnalyticsEvent;

// Drives the daily mission singleton through starts, progress, claims and saves, then compares its
// memory with the mission file on disk. Restart drops the loaded config and loads it again, so a
// test shapes a start by setting the clock, the stored renewal date and the file beforehand. Tests
// about progress or claims put a small config straight into mMissionConfig instead. The singleton
// outlives a single test, so what a test sees depends on the config being empty or replaced first.
// The fixed clock stands on day 69 of 2026, which is why records carrying that number keep their
// progress.
class DailyMissionTest : public ProfileTest {
  protected:
    static DailyMissionSystem& Missions() { return DailyMissionSystem::Instance(); }

    /// A new start of the game: the missions are read again, as at launch.
    static void Restart() {
        // Dropping the config first means that whatever a test reads afterwards came from the file
        // or the built-in list, not from memory.
        Missions().mMissionConfig.reset();
        Missions().InitMissionConfig();
    }

    // Needs a loaded config, because GetConfig() returns null before that. The reference points
    // into the live config, so take it again after a Restart or after replacing mMissionConfig. An
    // index past the end throws through at().
    static const DailyMission& Mission(int index) { return Missions().GetConfig()->mListMission.at(index); }

    // Builds a mission straight in memory, so the range checks made while loading a file do not
    // touch these values. Title, description and claimed state keep their defaults.
    static DailyMission Make(int id, int type, int progress, int requirement, int item = 0,
                             int number = 100) {
        DailyMission m;
        m.mId = id;
        m.mType = type;
        m.mCurrentProcess = progress;
        m.mRequirement = requirement;
        m.mInvenItemID = item;
        m.mNumber = number;
        return m;
    }
};

TEST_F(DailyMissionTest, AFirstStartTakesTheListRenewsItAndWritesTheFile) {
    Restart();
    const DailyMissionConfig* config = Missions().GetConfig();
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->mListMission.size(), 6u);
    // The built-in list is ordered by type: the mission at index n has type n. Other tests lean on
    // this when they progress a type and then read a fixed index.
    for (int type = GameFeatures::MISSION_KILL_ENEMY; type <= GameFeatures::MISSION_INFINITY_BATTLE; ++type) {
        EXPECT_EQ(config->mListMission[static_cast<std::size_t>(type)].mType, type);
    }
    // 10 March 2026 is day 31 + 28 + 10 = 69, so the first start already counts as a renewal and
    // stamps the day.
    EXPECT_EQ(config->mDayOfYear, 69);
    const playerProfile::Json stored = Stored(MissionPath());
    // The file must equal the config after the renewal, which fails if the start writes before it
    // stamps the day.
    EXPECT_EQ(stored, GameFeatures::DailyMissionConfigToJson(*config));
    std::vector<std::string> keys;
    for (const auto& item : stored["mListMission"][0].items()) keys.push_back(item.key());
    // Comparing vectors checks the order of the keys as well as their names, so reordering the
    // written fields breaks this test.
    EXPECT_EQ(keys, (std::vector<std::string>{"mId", "mType", "mCurrentProcess", "mRequirement", "mTitle",
                                              "mDes", "mClaimed", "mInvenItemID", "mNumber"}));
}

struct RenewalCase {
    const char* name;
    DateTime firstStart;
    DateTime nextStart;
    bool renews;
};

TEST_F(DailyMissionTest, ProgressLastsUntilALaterUtcDate) {
    // The last two cases show that the day number alone cannot decide. 10 March is day 69 in both
    // 2026 and 2027 yet must renew, while going from day 69 back to day 68 must not.
    const RenewalCase cases[] = {
        {"same day, later hour", DateTime::FromParts(2026, 3, 10, 0),
         DateTime::FromParts(2026, 3, 10, 23, 59), false},
        {"next day", DateTime::FromParts(2026, 3, 10, 23, 59), DateTime::FromParts(2026, 3, 11, 0, 0, 1),
         true},
        {"new year", DateTime::FromParts(2026, 12, 31, 22), DateTime::FromParts(2027, 1, 1, 1), true},
        {"leap day 366", DateTime::FromParts(2028, 12, 30), DateTime::FromParts(2028, 12, 31), true},
        {"a year later, same day number", DateTime::FromParts(2026, 3, 10), DateTime::FromParts(2027, 3, 10),
         true},
        {"clock set back a day", DateTime::FromParts(2026, 3, 10, 9), DateTime::FromParts(2026, 3, 9, 9),
         false},
    };
    for (const RenewalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // File, backup and stored date go together so that the next start is a true first start.
        // With the date left behind, the case starting on 10 March 2026 would follow one that
        // ended on 31 December 2028, look like a clock set back, and not renew.
        std::filesystem::remove(MissionPath());
        std::filesystem::remove(mFolder / "dm.abx.bak");
        platform::Preferences::DeleteKey(DailyMissionSystem::RENEWAL_DATE_KEY);
        mClock.Set(c.firstStart);
        Restart();
        Missions().UpdateMissionProcess(GameFeatures::MISSION_KILL_ENEMY, 5);
        Missions().UpdateMissionProcess(GameFeatures::MISSION_KILL_BOSS, 1);
        // Sets the flag directly, without the payment and saving that a claim brings; SaveData
        // below then puts it in the file with the progress.
        Missions().mMissionConfig->mListMission[2].mClaimed = true;
        Missions().SaveData();

        mClock.Set(c.nextStart);
        // The second start reads the file saved above, so progress that survives has gone through
        // a save and a load.
        Restart();
        EXPECT_EQ(Mission(0).mCurrentProcess, c.renews ? 0 : 5);
        EXPECT_EQ(Mission(2).mClaimed, !c.renews);
        // Without a renewal the number of the first start stays: with the clock set back to 9
        // March it is still 69, not 68.
        EXPECT_EQ(Missions().GetConfig()->mDayOfYear, (c.renews ? c.nextStart : c.firstStart).DayOfYear());
        // No SaveData comes between the restart and this check, so a renewing start has to write
        // the zeroed progress by itself.
        EXPECT_EQ(Stored(MissionPath())["mListMission"][0]["mCurrentProcess"], c.renews ? 0 : 5);
    }
}

TEST_F(DailyMissionTest, OnlyTheFirstMissionOfATypeProgressesWithinItsRequirement) {
    DailyMissionConfig config;
    config.mListMission = {Make(1, GameFeatures::MISSION_KILL_ENEMY, 8, 10),
                           Make(2, GameFeatures::MISSION_KILL_ENEMY, 0, 10),
                           Make(3, GameFeatures::MISSION_USE_SKILL, 2, 5)};
    // Set in memory with no Restart, so no file exists yet and the last check can tell whether
    // progress alone wrote one.
    Missions().mMissionConfig = config;

    Missions().UpdateMissionProcess(GameFeatures::MISSION_KILL_ENEMY, 5);
    // 8 + 5 = 13 is cut to the requirement of 10. The surplus of 3 does not pass to the second
    // mission of the same type, which stays at 0, so one mission is claimable.
    EXPECT_EQ(Mission(0).mCurrentProcess, 10);
    EXPECT_EQ(Mission(1).mCurrentProcess, 0);
    EXPECT_EQ(Missions().GetClaimableCount(), 1);

    Missions().UpdateMissionProcess(GameFeatures::MISSION_USE_SKILL, -9);
    // 2 - 9 = -7 stops at 0.
    EXPECT_EQ(Mission(2).mCurrentProcess, 0);
    Missions().UpdateMissionProcess(GameFeatures::MISSION_BATTLE, 3);  // no such mission: nothing
    // Progress is 0 here, so the sum is exactly INT_MAX and still fits an int before it is cut to
    // 5.
    Missions().UpdateMissionProcess(GameFeatures::MISSION_USE_SKILL, INT_MAX);
    EXPECT_EQ(Mission(2).mCurrentProcess, 5);
    EXPECT_FALSE(std::filesystem::exists(MissionPath()));  // progress is saved by SaveData only
}

TEST_F(DailyMissionTest, ClaimingPaysTheRewardAndSavesBothFiles) {
    Load();
    Restart();
    // Copying the loaded config and swapping its list keeps the day number and other fields as the
    // start left them.
    DailyMissionConfig config = *Missions().GetConfig();
    // Progress 3 of 3 makes the mission claimable at once. Its id 7 differs from its index 0, so
    // the claim has to look it up by id.
    config.mListMission = {Make(7, GameFeatures::MISSION_BATTLE, 3, 3, playerProfile::ITEM_COIND, 100)};
    Missions().mMissionConfig = config;
    const int coins =
        playerProfile::PlayerProfile::Instance().mInventory.GetQuantityById(playerProfile::ITEM_COIND);
    // Cleared so that the comparison after the claim sees the claim's own event and nothing from
    // loading.
    mEvents.mEvents.clear();

    Missions().OnMissionRewardClaimed(7);
    EXPECT_TRUE(Mission(0).IsDone());
    // The mission is still complete, but once claimed it no longer counts as claimable.
    EXPECT_EQ(Missions().GetClaimableCount(), 0);
    EXPECT_EQ(playerProfile::PlayerProfile::Instance().mInventory.GetQuantityById(playerProfile::ITEM_COIND),
              coins + 100);
    // The event carries the amount paid. The 0 in its label is not the mission id, which is 7.
    EXPECT_EQ(mEvents.mEvents, (std::vector<AnalyticsEvent>{{"DailyMission", "Reward_0", 100}}));
    EXPECT_EQ(Stored(MissionPath())["mListMission"][0]["mClaimed"], true);
    // The coins must reach the profile's own file too: a claim marked in one file and unpaid in
    // the other would lose the reward at the next start.
    EXPECT_EQ(Stored(SavePath())["mInventory"]["mItemList"][0]["mNumOfItem"], coins + 100);

    Missions().OnMissionRewardClaimed(99);  // unknown: only the mission file is written again
    // Still the single event of the first claim, so an unknown id reports no reward.
    EXPECT_EQ(mEvents.mEvents.size(), 1u);
}

// Leaves out Restart on purpose. Saving, progressing and claiming must each cope with an absent
// config and must not create a file, which a later start would take for real missions.
TEST_F(DailyMissionTest, NothingIsWrittenBeforeTheMissionsAreLoaded) {
    Missions().SaveData();
    Missions().UpdateMissionProcess(GameFeatures::MISSION_USE_COIN, 10);
    Missions().OnMissionRewardClaimed(0);
    EXPECT_EQ(Missions().GetConfig(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(MissionPath()));
}

TEST_F(DailyMissionTest, ADamagedFileIsMovedAsideAndTheListUsed) {
    // The damage sits at different depths: text outside the base64 alphabet, a list that is a
    // number, a list that is an object, and valid JSON with no list. A record without a usable
    // list is rejected as a whole.
    const std::string broken[] = {
        "",
        "%%%",
        platform::base64::Encode("{\"mListMission\": 5}"),
        platform::base64::Encode("{\"mListMission\": {\"mClaimed\": true}}"),
        platform::base64::Encode("{\"mDayOfYear\": 69}"),
    };
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        // Wiping the folder keeps the count of moved files at one per case; it has to be made
        // again before the file can be written.
        std::filesystem::remove_all(mFolder.Path());
        std::filesystem::create_directories(mFolder.Path());
        iotest::WriteFile(MissionPath(), text);
        Restart();
        EXPECT_EQ(Missions().GetConfig()->mListMission.size(), 6u);
        EXPECT_EQ(CountFiles("dm.abx.corrupt-"), 1);
    }
}

TEST_F(DailyMissionTest, HandEditedProgressIsClampedIntoRange) {
    // The record carries day 69, the day of the fixed clock, and no renewal date is stored, so the
    // start does not renew. With another number the progress would be zeroed and the clamping
    // could not be seen.
    const char* record = R"({"mListMission": [
        {"mId": 1, "mType": 0, "mCurrentProcess": 500, "mRequirement": 10},
        {"mId": 2, "mType": 1, "mCurrentProcess": -3, "mRequirement": -8, "mNumber": -100},
        {"mId": 3, "mType": 2, "mCurrentProcess": 2, "mRequirement": 99999999999, "mTitle": "Kill"}],
        "mDayOfYear": 69})";
    iotest::WriteFile(MissionPath(), platform::base64::Encode(record));
    Restart();
    // The requirement is the upper bound: 500 becomes 10.
    EXPECT_EQ(Mission(0).mCurrentProcess, 10);
    EXPECT_EQ(Mission(1).mCurrentProcess, 0);
    // A negative requirement becomes 0, which leaves 0 as the one possible progress for that
    // mission.
    EXPECT_EQ(Mission(1).mRequirement, 0);
    EXPECT_EQ(Mission(1).mNumber, 0);
    // 99999999999 does not fit an int and ends at the largest value instead of wrapping round.
    EXPECT_EQ(Mission(2).mRequirement, INT_MAX);
    EXPECT_EQ(Mission(2).mTitle, "Kill");
    // The record has no description, so the default text stays.
    EXPECT_EQ(Mission(2).mDes, "Null");
    EXPECT_EQ(CountFiles(".corrupt-"), 0);
}

/// A field of the wrong type costs that field alone: the other missions and fields load, nothing is
/// moved aside, and one warning names the field.
TEST_F(DailyMissionTest, AWronglyTypedFieldFallsBackAloneWithOneWarningNamingIt) {
    // The intact neighbour. It stands last, so back() finds it whether the faulty entry before it
    // was kept or left out.
    const std::string second = R"({"mId": 2, "mType": 1, "mCurrentProcess": 4, "mRequirement": 5})";
    const struct {
        const char* name;
        std::string first;  ///< the first entry of the list
        const char* warning;
        std::size_t missions;
    } cases[] = {
        {"text where a number goes", R"({"mId": 1, "mCurrentProcess": "3", "mRequirement": 10})",
         R"(dm.abx: "mCurrentProcess" is not a number; kept 0)", 2},
        {"text where true or false goes", R"({"mId": 1, "mClaimed": "yes"})",
         R"(dm.abx: "mClaimed" is not true or false; kept false)", 2},
        {"number where text goes", R"({"mId": 1, "mTitle": 5})",
         R"(dm.abx: "mTitle" is not a string; kept "Title")", 2},
        {"a mission that is not an object", "7",
         R"(dm.abx: an entry of "mListMission" is not an object; left out)", 1},
        {"clamped progress", R"({"mId": 1, "mCurrentProcess": -4, "mRequirement": 10, "mNumber": 1e12})",
         R"(dm.abx: "mCurrentProcess" -4 clamped to 0; "mNumber" 1000000000000.0 clamped to 2147483647)", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(mFolder.Path());
        std::filesystem::create_directories(mFolder.Path());
        // The first entry is spliced in as raw JSON, so the 7 of the fourth case arrives as a bare
        // number in the list.
        iotest::WriteFile(MissionPath(), platform::base64::Encode(R"({"mListMission": [)" + c.first + ", " +
                                                                  second + R"(], "mDayOfYear": 69})"));
        // Logged lines pile up over the cases, so each case counts from where the last one
        // stopped.
        const std::size_t before = testsupport::LoggedLines().size();
        Restart();
        EXPECT_EQ(CountFiles(".corrupt-"), 0);
        const auto& missions = Missions().GetConfig()->mListMission;
        ASSERT_EQ(missions.size(), c.missions);
        EXPECT_EQ(missions.back().mId, 2);
        EXPECT_EQ(missions.back().mCurrentProcess, 4);
        const std::vector<std::string>& lines = testsupport::LoggedLines();
        // Exactly one new line, even in the last case, where two clamped fields share a single
        // warning.
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_EQ(lines.back(), c.warning);
    }
}

/// Keys a newer version wrote, of the file and of each mission, survive a load, a renewal and a save.
TEST_F(DailyMissionTest, KeysOfANewerVersionAreKeptAndWrittenBack) {
    // Day 68 is one behind the clock's 69 and no renewal date is stored, so this load renews. One
    // mission has an unknown key and the other does not, which shows whether such keys stay with
    // their own mission.
    const playerProfile::Json record = playerProfile::Json::parse(R"({"mListMission": [
        {"mId": 1, "mType": 0, "mCurrentProcess": 3, "mRequirement": 10, "mStreak": {"days": 4}},
        {"mId": 2, "mType": 1, "mRequirement": 5}], "mDayOfYear": 68, "mSeason": "winter"})");
    iotest::WriteFile(MissionPath(), platform::savefile::EncodeRecord(record));
    Restart();  // a new day: progress renewed and the file written
    EXPECT_EQ(Mission(0).mCurrentProcess, 0);
    Missions().UpdateMissionProcess(GameFeatures::MISSION_BATTLE, 2);
    Missions().SaveData();
    // The backup is checked as well, since keys missing there would be lost to whoever restores
    // from it.
    for (const std::filesystem::path& file : {MissionPath(), mFolder / "dm.abx.bak"}) {
        SCOPED_TRACE(file.filename().string());
        const playerProfile::Json stored = Stored(file);
        EXPECT_EQ(stored["mSeason"], "winter");
        EXPECT_EQ(stored["mListMission"][0]["mStreak"], playerProfile::Json::parse(R"({"days": 4})"));
        // The unknown key must not spill over to the neighbouring mission.
        EXPECT_FALSE(stored["mListMission"][1].contains("mStreak"));
    }
    EXPECT_EQ(Stored(MissionPath())["mListMission"][1]["mCurrentProcess"], 2);
}

}  // namespace
}  // namespace profiletest
