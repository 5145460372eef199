// The daily renewal rule: a later UTC calendar date renews once; a clock set back, a time-zone change or
// a clock far in the future never renews twice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "features/DailyRenewal.h"
#include "profile/ProfileFixture.h"
#include "support/LogGuard.h"

namespace profiletest {
namespace {

using GameFeatures::RenewsToday;
using platform::DateTime;

// Checks the rule that decides whether a start of the game renews daily content. RenewsToday takes
// the day number the caller remembers and a preferences key, under which it keeps the date that
// decides later calls. State therefore runs from call to call through the preferences, and a test
// needs its key absent to act out a first start. The day number matters when that date is absent
// or unreadable. The last test covers the count of calendar days between two times.
constexpr const char* KEY = "TestRenewedOn";

class DailyRenewalTest : public ProfileTest {
  protected:
    /// Starts of the game at these times; true where a start renewed.
    std::vector<bool> StartsAt(const std::vector<DateTime>& times) {
        std::vector<bool> renewed;
        // Days of the year begin at 1, so 0 matches no date and the first start renews.
        int dayOfYear = 0;
        for (const DateTime& t : times) {
            mClock.Set(t);
            const bool renews = RenewsToday(dayOfYear, KEY);
            // Plays the caller's part: the remembered number moves on a renewal alone, so after a
            // clock set back it still names the last renewed day.
            if (renews) dayOfYear = t.DayOfYear();
            renewed.push_back(renews);
        }
        return renewed;
    }
};

TEST_F(DailyRenewalTest, EachLaterUtcDateRenewsOnce) {
    struct Case {
        const char* name;
        std::vector<DateTime> starts;
        std::vector<bool> renewed;
    };
    // In the fifth case the remembered date must stay at the 10th while the clock shows the 9th.
    // If it followed the clock back, the return to the 10th would renew a second time.
    const Case cases[] = {
        {"first start, then the same day",
         {DateTime::FromParts(2026, 3, 10, 0, 0, 1), DateTime::FromParts(2026, 3, 10, 23, 59, 59)},
         {true, false}},
        {"midnight UTC is the boundary",
         {DateTime::FromParts(2026, 3, 10, 23, 59, 59), DateTime::FromParts(2026, 3, 11, 0, 0, 0)},
         {true, true}},
        {"year change",
         {DateTime::FromParts(2026, 12, 31, 23), DateTime::FromParts(2027, 1, 1, 0, 30)},
         {true, true}},
        {"a whole year later on the same day number",
         {DateTime::FromParts(2026, 3, 10), DateTime::FromParts(2027, 3, 10)},
         {true, true}},
        {"clock set back a day and forward again: no second renewal of the 10th",
         {DateTime::FromParts(2026, 3, 10, 9), DateTime::FromParts(2026, 3, 9, 9),
          DateTime::FromParts(2026, 3, 10, 10), DateTime::FromParts(2026, 3, 11, 1)},
         {true, false, false, true}},
        {"clock set back over the new year",
         {DateTime::FromParts(2027, 1, 1, 9), DateTime::FromParts(2026, 12, 31, 9),
          DateTime::FromParts(2027, 1, 1, 12)},
         {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the case starting on 10 March 2026 would meet the 2027 date left by the
        // case before it and its first start would not renew.
        platform::Preferences::DeleteKey(KEY);
        EXPECT_EQ(StartsAt(c.starts), c.renewed);
    }
}

TEST_F(DailyRenewalTest, ATimeZoneChangeChangesNothing) {
    const char* old = std::getenv("TZ");
    // Copied because setenv may invalidate the text getenv returned; after the loop the old
    // pointer serves only as a null test.
    const std::string saved = old ? old : "";
    mClock.Set(DateTime::FromParts(2026, 3, 10, 23, 30));
    // A failed ASSERT leaves the test here, before TZ is touched, so there is nothing to restore.
    ASSERT_TRUE(RenewsToday(0, KEY));
    // Travelling east across midnight: local time is already the 11th, UTC is not.
    for (const char* zone : {"UTC-14", "UTC+12", "Asia/Tokyo"}) {
        // POSIX zone signs run backwards. At 23:30 UTC, "UTC-14" is 14 hours ahead, 13:30 on the
        // 11th, and "UTC+12" is 12 hours behind, 11:30 on the 10th.
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again.
        tzset();
        EXPECT_FALSE(RenewsToday(69, KEY)) << zone;
    }
    // TZ belongs to the whole process, so a zone left behind would reach the tests that run later.
    if (old) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST_F(DailyRenewalTest, AClockFarInTheFutureIsForgottenWithoutARenewal) {
    mClock.Set(DateTime::FromParts(2099, 6, 1));
    ASSERT_TRUE(RenewsToday(0, KEY));
    mClock.Set(DateTime::FromParts(2026, 3, 10, 12));
    // The day numbers differ, 152 against 69, yet nothing renews. The far date is replaced by the
    // present one; if it were kept, nothing would renew until 2099.
    EXPECT_FALSE(RenewsToday(DateTime::FromParts(2099, 6, 1).DayOfYear(), KEY));
    EXPECT_TRUE(testsupport::Logged("lies far ahead"));
    mClock.Set(DateTime::FromParts(2026, 3, 10, 18));
    EXPECT_FALSE(RenewsToday(69, KEY));
    mClock.Set(DateTime::FromParts(2026, 3, 11, 0, 0, 1));
    // The following day renews as usual, which shows the clock's real date was stored in place of
    // the far one.
    EXPECT_TRUE(RenewsToday(69, KEY));
}

TEST_F(DailyRenewalTest, WithoutAReadableDateTheDayNumberDecides) {
    mClock.Set(DateTime::FromParts(2026, 3, 10, 12));
    EXPECT_FALSE(RenewsToday(69, KEY));
    // The date is stored even though nothing renewed, so later starts can go by the date instead
    // of the number.
    EXPECT_EQ(platform::Preferences::GetString(KEY), "2026-03-10T12:00:00Z");
    platform::Preferences::SetString(KEY, "next tuesday");
    // The text cannot be read, so the numbers decide: 68 is not 69, and the start renews and
    // writes a proper date again.
    EXPECT_TRUE(RenewsToday(68, KEY));
    EXPECT_TRUE(testsupport::Logged("unreadable"));
    EXPECT_EQ(platform::Preferences::GetString(KEY), "2026-03-10T12:00:00Z");
}

TEST_F(DailyRenewalTest, WholeDaysCountCalendarDates) {
    // Dates count, not hours: two minutes across midnight make 1, while 23 hours 59 minutes within
    // a date make 0.
    EXPECT_EQ(GameFeatures::WholeDaysBetween(DateTime::FromParts(2026, 12, 31, 23, 59),
                                             DateTime::FromParts(2027, 1, 1, 0, 1)),
              1);
    EXPECT_EQ(GameFeatures::WholeDaysBetween(DateTime::FromParts(2026, 3, 10, 0),
                                             DateTime::FromParts(2026, 3, 10, 23, 59)),
              0);
    // 2028 is a leap year, so 29 February lies between and the result is 2. A later first argument
    // gives a negative count, as in the next check.
    EXPECT_EQ(
        GameFeatures::WholeDaysBetween(DateTime::FromParts(2028, 2, 28), DateTime::FromParts(2028, 3, 1)), 2);
    EXPECT_EQ(
        GameFeatures::WholeDaysBetween(DateTime::FromParts(2026, 3, 10), DateTime::FromParts(2026, 3, 3)),
        -7);
}

}  // namespace
}  // namespace profiletest
