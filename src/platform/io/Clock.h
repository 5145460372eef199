// UTC calendar time and the clock the game reads it from (replaceable by tests and tools).
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct DateTime {
    std::int64_t mUnixSeconds = 0;  ///< seconds since 1970-01-01T00:00:00Z

    int Year() const;
    int Month() const;      ///< 1..12
    int Day() const;        ///< 1..31
    int Hour() const;       ///< 0..23
    int Minute() const;     ///< 0..59
    int Second() const;     ///< 0..59
    int DayOfYear() const;  ///< 1..366

    std::string ToText() const;  ///< "2026-12-23T10:49:54Z"
    /// Reads what ToText writes; none otherwise.
    static std::optional<DateTime> FromText(std::string_view text);
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    /// (later - earlier) in hours, fractional.
    static double HoursBetween(const DateTime& earlier, const DateTime& later);

    auto operator<=>(const DateTime&) const = default;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual DateTime UtcNow() const = 0;

    /// The clock the game reads: the system clock unless a test or tool installed another.
    static const Clock& Current();
    /// The clock must outlive its installation; nullptr restores the system clock.
    static void SetCurrent(const Clock* clock);
};

class SystemClock final : public Clock {
  public:
    DateTime UtcNow() const override;
};

class ManualClock final : public Clock {
  public:
    explicit ManualClock(DateTime now);
    DateTime UtcNow() const override;
    void Set(DateTime now);
    void AdvanceSeconds(std::int64_t seconds);

  private:
    DateTime mNow;  ///< the time every UtcNow() returns until changed
};

}  // namespace platform
