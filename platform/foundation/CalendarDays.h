#pragma once

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateComponents.h"

#include <cstdint>
#include <optional>

namespace orvo::platform {

// Distances between the days two instants fall on in a calendar's time zone, whatever their
// clock times: from Friday 06:00 back to Wednesday 10:00 is two days, although only 44 hours
// lie between them. A day that a clock change shortens to 23 hours or stretches to 25 counts
// as one day, also where the change falls at midnight and the day begins at 01:00.
//
// Every "today", "yesterday", "in 3 days" and "2 days ago" the program shows is counted here.

// The number of the day that holds the instant on the zone's wall clock, counted from
// 1970-01-01; none for an instant that is not a finite number.
std::optional<std::int64_t> localDayNumber(Date date, const TimeZone& zone);

// Days from the day of `from` to the day of `to`: 0 on the same day, -1 when `to` lies on the
// day before. Clamped to the range of int.
int calendarDaysBetween(Date from, Date to, const Calendar& calendar);

// The distance from the day of `from` to the day of `to` in the requested date units (year,
// month, week, day; others are left out), with the calendar's own month and year lengths.
DateComponents calendarDayDistance(CalendarComponents which, Date from, Date to,
                                   const Calendar& calendar);

} // namespace orvo::platform
