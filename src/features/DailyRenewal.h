// The one rule the daily features renew by, and the whole-day count between two UTC dates.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/io/Clock.h"

namespace GameFeatures {

/// Days a stored renewal date may lie ahead of the clock and still be believed. A clock set back by up
/// to this many days renews nothing until it passes the last renewal again; a renewal date further
/// ahead came from a clock set far into the future and is replaced by today, without a renewal.
constexpr int MAX_RENEWAL_AHEAD_DAYS = 30;

/// Whole UTC calendar days from `from`'s date to `to`'s date; negative when `to` is the earlier day.
std::int64_t WholeDaysBetween(const platform::DateTime& from, const platform::DateTime& to);

/// Whether a daily feature starts a new day now. The UTC date of its last renewal is kept under the
/// preference `dateKey`: a new day is a later calendar date than that one (so a clock set back, a
/// time-zone change or a restart on the same day never renews twice, and a return a whole year later
/// does renew). Without a stored date the feature's own `storedDayOfYear` is compared with today's.
/// Records today under `dateKey` whenever it answers true, and whenever no believable date was stored.
bool RenewsToday(int storedDayOfYear, std::string_view dateKey);

}  // namespace GameFeatures
