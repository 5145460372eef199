// Daily renewal by UTC calendar date, kept in the preferences beside each feature's own day number.
#include "features/DailyRenewal.h"

#include <optional>
#include <string>

#include "platform/io/Log.h"
#include "platform/io/Preferences.h"

namespace GameFeatures {
namespace {

// Decides whether a daily feature starts a new day, by comparing UTC calendar dates, not elapsed
// hours. RenewsToday reads the date stored under the feature's key, counts the days up to now, and
// writes today back when it renews or cannot use the stored date. Asking therefore changes state:
// after a true, the same question on the same day answers false.
constexpr std::int64_t SECONDS_PER_DAY = 86400;

std::int64_t DayNumber(const platform::DateTime& time) {
    // Floor division: times before 1970 still fall on their own day.
    const std::int64_t s = time.mUnixSeconds;
    // For -1 this gives -((1 + 86399) / 86400) = -1, the day before the epoch; plain division
    // would give 0.
    return s >= 0 ? s / SECONDS_PER_DAY : -((-s + SECONDS_PER_DAY - 1) / SECONDS_PER_DAY);
}

void Record(std::string_view dateKey, const platform::DateTime& now) {
    platform::Preferences::SetString(dateKey, now.ToText());
}

}  // namespace

// Counts midnights crossed: 23:59 to 00:01 is 1 day, 00:01 to 23:59 is 0.
std::int64_t WholeDaysBetween(const platform::DateTime& from, const platform::DateTime& to) {
    return DayNumber(to) - DayNumber(from);
}

bool RenewsToday(int storedDayOfYear, std::string_view dateKey) {
    const platform::DateTime now = platform::Clock::Current().UtcNow();
    const std::string stored = platform::Preferences::GetString(dateKey);
    const std::optional<platform::DateTime> last =
        stored.empty() ? std::nullopt : platform::DateTime::FromText(stored);
    if (!stored.empty() && !last) {
        platform::log::Warn("daily renewal date " + std::string(dateKey) + " unreadable (\"" + stored +
                            "\"): the day number decides");
    }
    if (!last) {
        const bool renews = storedDayOfYear != now.DayOfYear();
        Record(dateKey, now);
        return renews;
    }
    const std::int64_t days = WholeDaysBetween(*last, now);
    if (days > 0) {
        Record(dateKey, now);
        return true;
    }
    // Here days is 0 or negative. At -30 the stored date is kept; at -31 today replaces it.
    if (-days > MAX_RENEWAL_AHEAD_DAYS) {
        platform::log::Warn("daily renewal date " + std::string(dateKey) + " " + stored +
                            " lies far ahead of the clock: today replaces it, nothing renews");
        Record(dateKey, now);
    }
    return false;
}

}  // namespace GameFeatures
