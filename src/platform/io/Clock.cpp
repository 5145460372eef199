// UTC calendar time and the clock the game reads it from.
#include "platform/io/Clock.h"

#include <atomic>
#include <chrono>
#include <cstdio>

namespace platform {
namespace {

// Converts between Unix seconds and UTC calendar fields, and supplies the current time through a
// replaceable clock. A DateTime is read from its seconds alone: each getter splits them into a day
// number and a second of the day, and CivilFromDays turns the day number into a date. FromParts
// goes the other way through DaysFromCivil, and FromText checks its input strictly before calling
// it. Clock::Current picks the installed clock, or the system one when none is set.
constexpr std::int64_t SECONDS_PER_DAY = 86400;

struct CivilDate {
    std::int64_t year;
    int month;  ///< 1..12
    int day;    ///< 1..31
};

// Rounds down where C++ division rounds toward zero. Second -1 must fall on day -1, but -1 / 86400
// is 0, so the quotient is lowered by one when there is a remainder and the signs differ.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back: the era-based algorithms of
// H. Hinnant's "chrono-compatible low-level date algorithms", exact for every 64-bit day count in use.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    // Years are counted from March here, so January and February belong to the year before and a
    // leap day comes last in its year.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = FloorDiv(year, 400);
    const std::int64_t yearOfEra = year - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 0 for March,
    // 31 for April, 61 for May.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 400 years hold 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01, so the
    // latter comes out as day 0.
    return era * 146097 + dayOfEra - 719468;
}

CivilDate CivilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = FloorDiv(days, 146097);
    const std::int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days so that dividing by 365 gives the year. The last term matters on day
    // 146096, the final one of the era: without it the result would be 400 instead of 399.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    // Back from March-based months: 0 becomes 3, while 10 becomes January, which is why the year
    // gains one below.
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

bool IsLeapYear(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1..12, since it indexes the table.
int DaysInMonth(std::int64_t year, int month) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : DAYS[month - 1];
}

std::int64_t DayNumber(std::int64_t unixSeconds) {
    return FloorDiv(unixSeconds, SECONDS_PER_DAY);
}

// Stays in 0..86399 before 1970 too: second -1 gives -1 + 86400 = 86399, that is 23:59:59.
int SecondOfDay(std::int64_t unixSeconds) {
    return static_cast<int>(unixSeconds - DayNumber(unixSeconds) * SECONDS_PER_DAY);
}

CivilDate DateOf(std::int64_t unixSeconds) {
    return CivilFromDays(DayNumber(unixSeconds));
}

/// Reads exactly `count` decimal digits at `at`; false on anything else.
bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    if (at + count > text.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

// A static inside a function is ready at its first use, even when that comes during the start-up
// of other globals.
std::atomic<const Clock*>& Installed() {
    static std::atomic<const Clock*> clock{nullptr};
    return clock;
}

}  // namespace

int DateTime::Year() const {
    return static_cast<int>(DateOf(mUnixSeconds).year);
}
int DateTime::Month() const {
    return DateOf(mUnixSeconds).month;
}
int DateTime::Day() const {
    return DateOf(mUnixSeconds).day;
}
int DateTime::Hour() const {
    return SecondOfDay(mUnixSeconds) / 3600;
}
int DateTime::Minute() const {
    return SecondOfDay(mUnixSeconds) / 60 % 60;
}
int DateTime::Second() const {
    return SecondOfDay(mUnixSeconds) % 60;
}

int DateTime::DayOfYear() const {
    const std::int64_t days = DayNumber(mUnixSeconds);
    return static_cast<int>(days - DaysFromCivil(CivilFromDays(days).year, 1, 1)) + 1;
}

std::string DateTime::ToText() const {
    const CivilDate date = DateOf(mUnixSeconds);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02dZ", static_cast<long long>(date.year),
                  date.month, date.day, Hour(), Minute(), Second());
    return text;
}

std::optional<DateTime> DateTime::FromText(std::string_view text) {
    // "YYYY-MM-DDTHH:MM:SSZ": fixed positions, so any other spelling is refused rather than guessed.
    constexpr std::string_view SHAPE = "0000-00-00T00:00:00Z";
    if (text.size() != SHAPE.size()) return std::nullopt;
    for (std::size_t i = 0; i < SHAPE.size(); ++i) {
        // A '0' in SHAPE marks a digit place, left for ReadDigits to check; every other character
        // must match exactly.
        if (SHAPE[i] != '0' && text[i] != SHAPE[i]) return std::nullopt;
    }
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, 0, 4, year) || !ReadDigits(text, 5, 2, month) || !ReadDigits(text, 8, 2, day) ||
        !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) ||
        !ReadDigits(text, 17, 2, second)) {
        return std::nullopt;
    }
    // FromParts would accept 2023-02-30 and carry it to 2 March, so ranges are checked first. The
    // month test must precede DaysInMonth.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return FromParts(year, month, day, hour, minute, second);
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    // Out-of-range parts carry over like a calendar would (month 13 is January of the next year,
    // hour 24 the next day), so callers can add to a part without normalising it themselves.
    const std::int64_t monthIndex = static_cast<std::int64_t>(month) - 1;
    // Month 0 has index -1, which floors to year -1 and leaves month 12: December of the year
    // before.
    const std::int64_t fullYear = year + FloorDiv(monthIndex, 12);
    const int normalMonth = static_cast<int>(monthIndex - FloorDiv(monthIndex, 12) * 12) + 1;
    // Counting from the first of the month lets the day overflow either way; day 0 is the last day
    // of the previous month.
    const std::int64_t days = DaysFromCivil(fullYear, normalMonth, 1) + day - 1;
    const std::int64_t seconds =
        static_cast<std::int64_t>(hour) * 3600 + static_cast<std::int64_t>(minute) * 60 + second;
    return DateTime{days * SECONDS_PER_DAY + seconds};
}

// Negative when `later` is in fact the earlier one.
double DateTime::HoursBetween(const DateTime& earlier, const DateTime& later) {
    return static_cast<double>(later.mUnixSeconds - earlier.mUnixSeconds) / 3600.0;
}

const Clock& Clock::Current() {
    static const SystemClock SYSTEM;
    const Clock* installed = Installed().load();
    return installed ? *installed : SYSTEM;
}

// Stores the pointer without taking ownership, so the clock must outlive its use; null brings the
// system clock back.
void Clock::SetCurrent(const Clock* clock) {
    Installed().store(clock);
}

DateTime SystemClock::UtcNow() const {
    // system_clock counts Unix time (leap seconds excluded) since C++20.
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    return DateTime{now.time_since_epoch().count()};
}

ManualClock::ManualClock(DateTime now) : mNow(now) {}
DateTime ManualClock::UtcNow() const {
    return mNow;
}
void ManualClock::Set(DateTime now) {
    mNow = now;
}
// A negative count moves the clock back.
void ManualClock::AdvanceSeconds(std::int64_t seconds) {
    mNow.mUnixSeconds += seconds;
}

}  // namespace platform
