/*
 * Converts an event's start and end between all-day and timed form, between time zones and onto
 * another day. Nothing is stored here: each function takes the dates by value and returns new
 * ones, and the calendar passed in decides where days begin. Undoing all-day needs a
 * TimedBeforeAllDay from of(), which becomingTimedAgain reads.
 */
#include "Tivani/EventEditor/EditorDateConversions.h"

#include <algorithm>

namespace orvo::app {

using platform::Calendar;
using platform::CalendarComponent;
using platform::Date;

EditorDates becomingAllDay(EditorDates dates, const Calendar& calendar) {
    dates.start = calendar.startOfDay(dates.start);
    dates.end = calendar.startOfDay(dates.end);
    // An end on 3 May with a start on 5 May becomes 5 May, a one-day event.
    if (calendar.compare(dates.end, dates.start, CalendarComponent::day) ==
        platform::ComparisonResult::ascending)
        dates.end = dates.start;
    return dates;
}

EditorDates becomingTimed(EditorDates dates, double keptDuration) {
    // Equal dates, as a one-day all-day event has, fail this test too: with 3600 kept, 00:00 to
    // 00:00 becomes 00:00 to 01:00.
    if (!(dates.end > dates.start))
        dates.end = dates.start.addingSeconds(keptDuration);
    return dates;
}

TimedBeforeAllDay TimedBeforeAllDay::of(EditorDates timed, EditorDates allDay,
                                        const Calendar& calendar) {
    const auto clock = calendar.components(
        {CalendarComponent::hour, CalendarComponent::minute, CalendarComponent::second},
        timed.start);
    return {timed, allDay, clock.hour.value_or(0), clock.minute.value_or(0),
            clock.second.value_or(0)};
}

EditorDates becomingTimedAgain(EditorDates dates, const TimedBeforeAllDay& before,
                               double keptDuration, const Calendar& calendar) {
    // Both days must be unchanged. If either moved, a 09:00 start is rebuilt on the new first day
    // and the end comes from keptDuration, not from the old end.
    if (dates == before.allDay)
        return before.timed;
    const std::optional<Date> start = calendar.dateBySettingTime(
        before.hour, before.minute, before.second, calendar.startOfDay(dates.start));
    if (!start)
        return becomingTimed(dates, keptDuration);
    return {*start, start->addingSeconds(keptDuration)};
}

EditorDates keepingWallClock(EditorDates dates, bool isAllDay, const Calendar& from,
                             const Calendar& to) {
    using platform::CalendarComponents;
    const CalendarComponents fields =
        isAllDay ? CalendarComponents{CalendarComponent::year, CalendarComponent::month,
                                      CalendarComponent::day}
                 : CalendarComponents{CalendarComponent::year,   CalendarComponent::month,
                                      CalendarComponent::day,    CalendarComponent::hour,
                                      CalendarComponent::minute, CalendarComponent::second};
    // Fields read in one zone are rebuilt in the other, so 09:00 stays 09:00 and the instant
    // shifts.
    const auto moved = [&](Date date) {
        return to.date(from.components(fields, date)).value_or(date);
    };
    return {moved(dates.start), moved(dates.end)};
}

int allDaySpan(EditorDates dates, const Calendar& calendar) {
    // The last day counts: 3 May to 5 May differs by 2 and spans 3. An end before the start still
    // gives 1.
    const auto between = calendar.dateComponents({CalendarComponent::day},
                                                 calendar.startOfDay(dates.start),
                                                 calendar.startOfDay(dates.end));
    return std::max(1, 1 + between.day.value_or(0));
}

EditorDates movingAllDay(EditorDates dates, Date day, const Calendar& calendar) {
    const int span = allDaySpan(dates, calendar);
    const Date start = calendar.startOfDay(day);
    // A span of 3 moved to 10 May ends on 12 May. Adding calendar days, not seconds, keeps the end
    // at a day start across clock changes.
    const Date end = calendar.dateByAdding(CalendarComponent::day, span - 1, start).value_or(start);
    return {start, end};
}

} // namespace orvo::app
