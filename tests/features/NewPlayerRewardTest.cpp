// The seven-day gift: the day index from the first login across months and years, claims of today's gift
// only and once, a clock set back, and the screen that shows the seven days.
#include <gtest/gtest.h>

#include "FeatureFixture.h"
#include "features/NewPlayerReward.h"

namespace featuretest {
namespace {

using GameFeatures::NewPlayerReward;
using platform::DateTime;

class NewPlayerRewardTest : public FeatureScreenTest {};

// Each case logs in first at one time and checks again at a later one. Whole calendar dates count,
// not spans of 24 hours: from noon on 10 March to 01:00 on 13 March is two and a half days, yet
// the index is 3. A date before the first login gives -1.
TEST_F(NewPlayerRewardTest, TheDayIndexCountsWholeDaysFromTheFirstLogin) {
    struct Case {
        const char* name;
        DateTime first;
        DateTime later;
        int day;
    };
    const Case cases[] = {
        {"same day", DateTime::FromParts(2026, 3, 10, 23), DateTime::FromParts(2026, 3, 10, 23, 59), 0},
        {"three days later", DateTime::FromParts(2026, 3, 10, 12), DateTime::FromParts(2026, 3, 13, 1), 3},
        {"seven days later: over", DateTime::FromParts(2026, 3, 10), DateTime::FromParts(2026, 3, 17), 7},
        {"across the new year", DateTime::FromParts(2026, 12, 30, 20), DateTime::FromParts(2027, 1, 2, 8), 3},
        {"a clock set back before the first login", DateTime::FromParts(2026, 3, 10),
         DateTime::FromParts(2026, 3, 8), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Preferences hold the first login, so they are emptied for each case; otherwise the day
        // would be counted from the login of the case before.
        platform::Preferences::DeleteAll();
        mClock.Set(c.first);
        // The first check with empty preferences records the current day and returns 0; the second
        // one below measures from that record.
        EXPECT_EQ(NewPlayerReward::CheckReward(), 0);
        EXPECT_EQ(platform::Preferences::GetInt(NewPlayerReward::FIRST_DAY_KEY), c.first.DayOfYear());
        mClock.Set(c.later);
        EXPECT_EQ(NewPlayerReward::CheckReward(), c.day);
        // The gift days are 0 to 6, so both -1 and 7 leave nothing to claim.
        EXPECT_EQ(NewPlayerReward::IsTodayClaimable(), c.day >= 0 && c.day < 7);
    }
}

TEST_F(NewPlayerRewardTest, AnOlderInstallKnownOnlyByItsDayNumberKeepsCounting) {
    // Only the day number is stored here, without the full date. 8 March is day 67 and today is
    // day 69, which gives index 2.
    platform::Preferences::SetInt(NewPlayerReward::FIRST_DAY_KEY,
                                  DateTime::FromParts(2026, 3, 8).DayOfYear());
    EXPECT_EQ(NewPlayerReward::CheckReward(), 2);  // today is 10 March
    // Without the date key the next check has only the day number to go by again.
    platform::Preferences::DeleteKey(NewPlayerReward::FIRST_DATE_KEY);
    platform::Preferences::SetInt(NewPlayerReward::FIRST_DAY_KEY,
                                  DateTime::FromParts(2025, 12, 29).DayOfYear());
    // 29 December is day 363, later than today's 69, so it is read as the year before. The real
    // distance is 71 days, and the index stops at 7, the value that means the gift is over.
    EXPECT_EQ(NewPlayerReward::CheckReward(), 7) << "a day number later in the year was last year's";
}

TEST_F(NewPlayerRewardTest, OnlyTodaysGiftCanBeClaimedAndOnlyOnce) {
    const DateTime first = DateTime::FromParts(2026, 3, 10, 9);
    mClock.Set(first);
    ASSERT_EQ(NewPlayerReward::CheckReward(), 0);
    // Two days after the first login the index is 2, so neither day 1 nor day 3 can be claimed.
    mClock.Set(DateTime::FromParts(2026, 3, 12, 9));
    const int cash = Cash();
    EXPECT_FALSE(NewPlayerReward::Claim(3)) << "tomorrow's";
    EXPECT_FALSE(NewPlayerReward::Claim(1)) << "yesterday's";
    EXPECT_TRUE(NewPlayerReward::Claim(2));
    EXPECT_FALSE(NewPlayerReward::Claim(2));
    EXPECT_EQ(Cash(), cash + 50);
    EXPECT_EQ(platform::Preferences::GetInt("reward_2"), 1);
    // The claim must also reach the save file, where the cash entry is the second of the stored
    // items.
    EXPECT_EQ(Stored(SavePath())["mInventory"]["mItemList"][1]["mNumOfItem"], cash + 50);
    EXPECT_FALSE(NewPlayerReward::IsTodayClaimable());
    mClock.Set(DateTime::FromParts(2026, 3, 17, 9));
    // 17 March is index 7, so even the last gift, day 6, is refused.
    EXPECT_FALSE(NewPlayerReward::Claim(6)) << "the seven days are over";
}

TEST_F(NewPlayerRewardTest, TheScreenShowsTheSevenDaysAndClaimsTodaysOnATap) {
    mClock.Set(DateTime::FromParts(2026, 3, 8, 9));
    NewPlayerReward::CheckReward();
    // Marks day 0 as claimed by its stored flag alone, while day 1 stays unclaimed. Opened two
    // days after the first login, the screen then has a claimed, a missed and a current day to
    // show.
    platform::Preferences::SetInt("reward_0", 1);
    mClock.Set(DateTime::FromParts(2026, 3, 10, 9));
    auto& screen = Open<NewPlayerReward>("UI/Menus/NewPlayerRewardMenu");
    screen.OnEnter();
    mHeadless.StepSeconds(0.5f);
    ASSERT_EQ(screen.mRewardContentObj->GetTransform().ChildCount(), 7);
    // Finds a day's widget by child position, so the children must stand in day order from 0.
    const auto widget = [&](int day) {
        return platform::ChildAt(screen.mRewardContentObj.Get(), day)
            ->GetComponent<GameFeatures::DailyReward>();
    };
    EXPECT_EQ(widget(6)->mAmountTxt->mText, "350");
    EXPECT_EQ(widget(6)->mIcon->mSprite, "UI/ItemsIcon/icon_gem");
    EXPECT_EQ(widget(3)->mDayTxt->mText, "Day 4");
    EXPECT_TRUE(widget(0)->mCheckObj->ActiveSelf());
    EXPECT_FALSE(widget(1)->mCheckObj->ActiveSelf()) << "missed, not claimed";
    EXPECT_FALSE(widget(1)->mClaimBtn->mInteractable);
    EXPECT_TRUE(widget(2)->mHighlightObj->ActiveSelf());
    // Indexes start at 0 and the text at 1, so index 2 reads as day 3.
    EXPECT_EQ(screen.mStatusTxt->mText, "Day 3 of 7: tap today's gift");

    const int cash = Cash();
    ASSERT_TRUE(widget(2)->mClaimBtn->Click());
    EXPECT_EQ(Cash(), cash + 50);
    EXPECT_TRUE(widget(2)->mCheckObj->ActiveSelf());
    EXPECT_FALSE(widget(2)->mClaimBtn->mInteractable);
    EXPECT_EQ(screen.mStatusTxt->mText, "Day 3 claimed: come back tomorrow");
}

}  // namespace
}  // namespace featuretest
