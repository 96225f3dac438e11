#pragma once

#include "platform/foundation/Calendar.h"

namespace orvo::core {

// Day tests the month grid, the event list and the calendar-app links share. Each uses the
// calendar it is given, with its time zone.

// Whether `day` falls within the span from `start` to `end`. With `midnightFix`, a span that
// ends exactly at midnight does not count on the day that midnight begins.
bool isDay(const platform::Calendar& calendar, platform::Date day, platform::Date start,
           platform::Date end, bool midnightFix);

bool isDateLessThan(const platform::Calendar& calendar, platform::Date date, platform::Date other,
                    platform::CalendarComponent granularity);
bool isDateLessThanOrEqualTo(const platform::Calendar& calendar, platform::Date date,
                             platform::Date other, platform::CalendarComponent granularity);
bool isDateGreaterThan(const platform::Calendar& calendar, platform::Date date, platform::Date other,
                       platform::CalendarComponent granularity);
bool isDateGreaterThanOrEqualTo(const platform::Calendar& calendar, platform::Date date,
                                platform::Date other, platform::CalendarComponent granularity);
// Half-open: the range's end is excluded.
bool isDateIn(const platform::Calendar& calendar, platform::Date date,
              const platform::DateInterval& range, platform::CalendarComponent granularity);

// The date's day at 23:59:59, on that day even when the clocks change during it. When the
// day has no 23:59:59 at all, one second before the next day begins.
platform::Date endOfDay(const platform::Calendar& calendar, platform::Date date);

// Zones made once and shared. `shanghai` falls back to UTC+8 where the zone database lacks it.
const platform::TimeZone& utcTimeZone();
const platform::TimeZone& shanghaiTimeZone();

} // namespace orvo::core
