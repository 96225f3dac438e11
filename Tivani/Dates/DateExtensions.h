#pragma once

#include "RoridoDizi/Events/DateProviding.h"

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateComponents.h"

#include <optional>

namespace orvo::app {

// Date arithmetic in the calendar a date provider has now. None of these fails: where the
// calendar has no answer (a date beyond its range), the date comes back unchanged and the
// failure is logged.

// Every field of the date, era to nanosecond, with the time zone, in the provider's calendar;
// with an identifier, in a calendar of that kind in the provider calendar's time zone.
platform::DateComponents
components(platform::Date date, const core::DateProviding& provider,
           std::optional<platform::Calendar::Identifier> identifier = std::nullopt);

// The first instant of the day, week, month… that holds the date.
platform::Date startOf(platform::Date date, platform::CalendarComponent unit,
                       const core::DateProviding& provider);

// The date plus the amount, without wrapping: a carry moves into the larger units.
platform::Date adding(platform::Date date, const platform::DateComponents& amount,
                      const core::DateProviding& provider);

// The start of the date's day plus the hours, minutes and whole seconds of now. On a day
// whose clocks change, that is elapsed time since the day began, not the clock time.
platform::Date withCurrentTime(platform::Date date, const core::DateProviding& provider);

// The start of the next unit: the start of the unit that holds the date, plus one unit, so a
// date already on a boundary still moves a whole unit on.
platform::Date roundedToNext(platform::Date date, platform::CalendarComponent unit,
                             const core::DateProviding& provider);

} // namespace orvo::app
