/*
 * Gives access to the fields of DateComponents through a CalendarComponent value, so that code can
 * loop over components instead of naming fields. The two switches mirror each other, and a new
 * enumerator needs a case in both. Neither checks ranges: a month of 13 is stored and read back as
 * it is.
 */
#include "platform/foundation/DateComponents.h"

namespace orvo::platform {

std::optional<int> DateComponents::value(CalendarComponent component) const {
    // Without a default label, compilers that warn about switches can point out a missing
    // enumerator.
    switch (component) {
    case CalendarComponent::era: return era;
    case CalendarComponent::year: return year;
    case CalendarComponent::month: return month;
    case CalendarComponent::day: return day;
    case CalendarComponent::hour: return hour;
    case CalendarComponent::minute: return minute;
    case CalendarComponent::second: return second;
    case CalendarComponent::nanosecond: return nanosecond;
    case CalendarComponent::weekday: return weekday;
    case CalendarComponent::weekdayOrdinal: return weekdayOrdinal;
    case CalendarComponent::weekOfMonth: return weekOfMonth;
    case CalendarComponent::weekOfYear: return weekOfYear;
    case CalendarComponent::yearForWeekOfYear: return yearForWeekOfYear;
    case CalendarComponent::dayOfYear: return dayOfYear;
    case CalendarComponent::isLeapMonth:
        // An absent flag stays absent rather than reading as 0, so "not a leap month" and "not
        // known" remain distinct.
        return isLeapMonth ? std::optional<int>(*isLeapMonth ? 1 : 0) : std::nullopt;
    // A zone has no integer form, so this is empty even when timeZone is set; read the field
    // itself.
    case CalendarComponent::timeZone: return std::nullopt;
    }
    return std::nullopt;
}

// Passing no value clears the field.
void DateComponents::setValue(CalendarComponent component, std::optional<int> value) {
    switch (component) {
    case CalendarComponent::era: era = value; return;
    case CalendarComponent::year: year = value; return;
    case CalendarComponent::month: month = value; return;
    case CalendarComponent::day: day = value; return;
    case CalendarComponent::hour: hour = value; return;
    case CalendarComponent::minute: minute = value; return;
    case CalendarComponent::second: second = value; return;
    case CalendarComponent::nanosecond: nanosecond = value; return;
    case CalendarComponent::weekday: weekday = value; return;
    case CalendarComponent::weekdayOrdinal: weekdayOrdinal = value; return;
    case CalendarComponent::weekOfMonth: weekOfMonth = value; return;
    case CalendarComponent::weekOfYear: weekOfYear = value; return;
    case CalendarComponent::yearForWeekOfYear: yearForWeekOfYear = value; return;
    case CalendarComponent::dayOfYear: dayOfYear = value; return;
    case CalendarComponent::isLeapMonth:
        // Any number but 0 means true, so a 5 stored here reads back as 1.
        isLeapMonth = value ? std::optional<bool>(*value != 0) : std::nullopt;
        return;
    // The call is ignored and the timeZone field keeps what it had.
    case CalendarComponent::timeZone: return;
    }
}

} // namespace orvo::platform
