#pragma once

#include "RoridoDizi/QuickEntry/EventTitleValues.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <cstdint>
#include <optional>

namespace orvo::app {

// Date arithmetic of the editor's title reading, in the editor's calendar. Each yields no
// date where the calendar forms none, and the caller then leaves its field alone.

// The clock time on the date's day; a skipped time moves one gap later, a repeated one
// takes the first.
std::optional<platform::Date> settingTime(int hour, int minute, platform::Date day,
                                          const platform::Calendar& calendar);
// The start of the day a numeric date names (this year when it gives none); none for a
// day the month lacks.
std::optional<platform::Date> makeDate(const core::EventTitleNumericDate& date,
                                       platform::Date now, const platform::Calendar& calendar);
// The start of the nearest such weekday from today on (today included), or the one a week
// later.
std::optional<platform::Date> makeDate(const core::EventTitleWeekday& weekday,
                                       platform::Date now, const platform::Calendar& calendar);
// The date moved by an amount of a unit; none for an amount no calendar can add.
std::optional<platform::Date> adding(platform::CalendarComponent unit, std::int64_t amount,
                                     platform::Date date, const platform::Calendar& calendar);
// The hour and minute of the date; 0 for an absent one.
int hourOf(platform::Date date, const platform::Calendar& calendar);
int minuteOf(platform::Date date, const platform::Calendar& calendar);

} // namespace orvo::app
