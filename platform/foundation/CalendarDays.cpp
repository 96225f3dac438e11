#include "platform/foundation/CalendarDays.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvo::platform {
namespace {

// On the wall clock every day is exactly this long: a clock change moves the zone's offset
// from UTC, never the length of a local day. So the local day of an instant is its local
// seconds divided by it, with no calendar arithmetic that a skipped midnight could confuse.
constexpr double secondsPerWallClockDay = 86'400;

} // namespace

std::optional<std::int64_t> localDayNumber(Date date, const TimeZone& zone) {
    const double seconds = date.secondsSince1970();
    if (!std::isfinite(seconds))
        return std::nullopt;
    const double local = seconds + zone.secondsFromGMT(date);
    const double day = std::floor(local / secondsPerWallClockDay);
    constexpr double limit = 1e15; // far beyond any date a calendar can name
    if (!(std::abs(day) < limit))
        return std::nullopt;
    return static_cast<std::int64_t>(day);
}

int calendarDaysBetween(Date from, Date to, const Calendar& calendar) {
    const auto first = localDayNumber(from, calendar.timeZone());
    const auto second = localDayNumber(to, calendar.timeZone());
    if (!first || !second)
        return 0;
    constexpr std::int64_t lowest = std::numeric_limits<int>::min();
    constexpr std::int64_t highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(*second - *first, lowest, highest));
}

DateComponents calendarDayDistance(CalendarComponents which, Date from, Date to,
                                   const Calendar& calendar) {
    const auto first = localDayNumber(from, calendar.timeZone());
    const auto second = localDayNumber(to, calendar.timeZone());
    CalendarComponents dateUnits;
    for (auto unit :
         {CalendarComponent::era, CalendarComponent::year, CalendarComponent::month,
          CalendarComponent::weekOfMonth, CalendarComponent::weekOfYear, CalendarComponent::day}) {
        if (which.contains(unit))
            dateUnits.insert(unit);
    }
    if (!first || !second)
        return {};
    // The two days taken at midnight in UTC, which keeps every day 24 hours long, so that
    // the calendar measures whole days and its own months and years between them.
    const auto midnight = [](std::int64_t day) {
        return Date::fromSecondsSince1970(static_cast<double>(day) * secondsPerWallClockDay);
    };
    return calendar.withTimeZone(TimeZone::utc())
        .dateComponents(dateUnits, midnight(*first), midnight(*second));
}

} // namespace orvo::platform
