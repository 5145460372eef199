// UTC calendar arithmetic, date-time text, and the replaceable clock.
#include <gtest/gtest.h>

#include "platform/io/Clock.h"

namespace {

using platform::DateTime;

// Each case is checked in both directions. -1 needs days rounded down: rounding toward zero would
// put it on 1970-01-01. The year 2000 has a leap day while 2100 has none, and the last case is the
// final second that a four-digit year can express.
TEST(DateTimeTest, TextRoundTripsAndMatchesTheParts) {
    struct Case {
        std::int64_t unixSeconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "1970-01-01T00:00:00Z"},          {-1, "1969-12-31T23:59:59Z"},
        {951782400, "2000-02-29T00:00:00Z"},  {1798023599, "2026-12-23T10:59:59Z"},
        {4107542399, "2100-02-28T23:59:59Z"}, {253402300799, "9999-12-31T23:59:59Z"},
    };
    for (const Case& c : cases) {
        const DateTime time{c.unixSeconds};
        EXPECT_EQ(time.ToText(), c.text);
        EXPECT_EQ(DateTime::FromText(c.text), time) << c.text;
    }
    const DateTime time = DateTime::FromParts(2026, 12, 23, 10, 49, 54);
    EXPECT_EQ(time.ToText(), "2026-12-23T10:49:54Z");
    EXPECT_EQ(time.Year(), 2026);
    EXPECT_EQ(time.Month(), 12);
    EXPECT_EQ(time.Day(), 23);
    EXPECT_EQ(time.Hour(), 10);
    EXPECT_EQ(time.Minute(), 49);
    EXPECT_EQ(time.Second(), 54);
}

// The form is fixed: two-digit fields, 'T', a capital 'Z', no fraction and nothing after it.
// "+026" has the right length but a sign where a digit belongs. The later texts have the right
// form but name a day or time that does not exist; second 60 is refused as well.
TEST(DateTimeTest, FromTextRefusesEverythingElse) {
    for (const char* text :
         {"", "null", "2026-12-23T10:49:54", "2026-12-23 10:49:54Z", "2026-12-23T10:49:54z",
          "2026-12-23T10:49:54.5Z", "2026-1-23T10:49:54Z", "+026-12-23T10:49:54Z", "2026-13-01T00:00:00Z",
          "2026-00-01T00:00:00Z", "2026-02-29T00:00:00Z", "2026-04-31T00:00:00Z", "2026-01-00T00:00:00Z",
          "2026-01-01T24:00:00Z", "2026-01-01T00:60:00Z", "2026-01-01T00:00:60Z", "2026-01-01T00:00:00Z "}) {
        EXPECT_FALSE(DateTime::FromText(text).has_value()) << text;
    }
    // The same day is accepted in a leap year, so the refusal of 2026-02-29 above depends on the
    // year.
    EXPECT_TRUE(DateTime::FromText("2024-02-29T00:00:00Z").has_value());
}

// 1 March is day 31 + 29 + 1 = 61 in 2024 but 60 in 2023. 2000 is a leap year and 1900 is not, by
// the rule for centuries. 1900 and 1969 also lie before the epoch, where the seconds are negative.
TEST(DateTimeTest, DayOfYearCountsLeapDays) {
    struct Case {
        int year, month, day, expected;
    };
    const Case cases[] = {
        {2026, 1, 1, 1},  {2026, 12, 31, 365}, {2024, 12, 31, 366}, {2024, 3, 1, 61},
        {2023, 3, 1, 60}, {2000, 12, 31, 366}, {1900, 12, 31, 365}, {1969, 12, 31, 365},
    };
    for (const Case& c : cases) {
        // The last second of the day is used, so rounding up to the next day would show.
        EXPECT_EQ(DateTime::FromParts(c.year, c.month, c.day, 23, 59, 59).DayOfYear(), c.expected)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

// Unlike FromText, which refuses such values, FromParts carries them over: month 13 is the next
// January, month 0 the previous December, hour 24 the next midnight. 2024 has a 29 February, so
// the 30th is 1 March. Time parts left out are zero.
TEST(DateTimeTest, FromPartsCarriesOverflowingParts) {
    EXPECT_EQ(DateTime::FromParts(2026, 13, 1), DateTime::FromParts(2027, 1, 1));
    EXPECT_EQ(DateTime::FromParts(2026, 0, 1), DateTime::FromParts(2025, 12, 1));
    EXPECT_EQ(DateTime::FromParts(2026, 12, 31, 24), DateTime::FromParts(2027, 1, 1));
    EXPECT_EQ(DateTime::FromParts(2024, 2, 30), DateTime::FromParts(2024, 3, 1));
}

TEST(DateTimeTest, HoursBetweenIsSignedAndFractional) {
    const DateTime start = DateTime::FromParts(2026, 12, 31, 23, 0, 0);
    // The result is the second argument minus the first, so swapping them flips the sign.
    EXPECT_DOUBLE_EQ(DateTime::HoursBetween(start, DateTime::FromParts(2027, 1, 1, 0, 30, 0)), 1.5);
    EXPECT_DOUBLE_EQ(DateTime::HoursBetween(DateTime::FromParts(2027, 1, 1, 0, 30, 0), start), -1.5);
    EXPECT_DOUBLE_EQ(DateTime::HoursBetween(start, start), 0.0);
    // The span includes 29 February: two days, 48 hours. In a common year it would be 24.
    EXPECT_DOUBLE_EQ(
        DateTime::HoursBetween(DateTime::FromParts(2024, 2, 28), DateTime::FromParts(2024, 3, 1)), 48.0);
    EXPECT_LT(start, DateTime::FromParts(2027, 1, 1));
}

TEST(ClockTest, AnInstalledClockReplacesTheSystemClockUntilRemoved) {
    platform::ManualClock manual(DateTime::FromParts(2026, 5, 1, 12));
    platform::Clock::SetCurrent(&manual);
    EXPECT_EQ(platform::Clock::Current().UtcNow().ToText(), "2026-05-01T12:00:00Z");
    // The clock is held by pointer, so advancing it shows through Current without installing it
    // again.
    manual.AdvanceSeconds(90);
    EXPECT_EQ(platform::Clock::Current().UtcNow().ToText(), "2026-05-01T12:01:30Z");
    manual.Set(DateTime::FromParts(2027, 1, 1));
    EXPECT_EQ(platform::Clock::Current().UtcNow().DayOfYear(), 1);

    // This has to happen before manual goes out of scope, or the global clock would point at a
    // destroyed object.
    platform::Clock::SetCurrent(nullptr);
    EXPECT_NE(&platform::Clock::Current(), &manual);
    // The system clock is only checked to be later than the start of 2024, so the test needs a
    // machine with a plausible date.
    EXPECT_GT(platform::Clock::Current().UtcNow(), DateTime::FromParts(2024, 1, 1));
}

}  // namespace
