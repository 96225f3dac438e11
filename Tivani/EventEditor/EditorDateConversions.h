#pragma once

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

namespace orvo::app {

// An editor's start and end. An all-day event runs from the start of its first day to the
// start of its last day, so a one-day event has equal dates.
struct EditorDates {
    platform::Date start;
    platform::Date end;

    friend bool operator==(const EditorDates&, const EditorDates&) = default;
};

// The dates of an event that just became all-day: both at the start of their day, an end
// before the start's day moved to the start.
EditorDates becomingAllDay(EditorDates dates, const platform::Calendar& calendar);
// The dates of an event that just became timed: an end not after the start moves to the
// start plus the kept duration.
EditorDates becomingTimed(EditorDates dates, double keptDuration);

// A timed event as it was just before it became all-day, so that turning all-day off again
// gives its times back.
struct TimedBeforeAllDay {
    EditorDates timed;
    // The days it became; the timed dates come back whole while these are unchanged.
    EditorDates allDay;
    // Its start's clock time, for a first day moved meanwhile.
    int hour = 0;
    int minute = 0;
    int second = 0;

    static TimedBeforeAllDay of(EditorDates timed, EditorDates allDay,
                                const platform::Calendar& calendar);
};
// The dates of an all-day event that becomes timed again after `before`: its own times when
// its days are still those it became, otherwise its start's clock time on its first day and
// the kept duration after it (a clock time the day skips moves to the first time after it).
EditorDates becomingTimedAgain(EditorDates dates, const TimedBeforeAllDay& before,
                               double keptDuration, const platform::Calendar& calendar);
// The same wall-clock readings (days only, for an all-day event) in the zone of `to`;
// a reading the new zone cannot form keeps its instant.
EditorDates keepingWallClock(EditorDates dates, bool isAllDay, const platform::Calendar& from,
                             const platform::Calendar& to);
// How many days an all-day event covers, at least one.
int allDaySpan(EditorDates dates, const platform::Calendar& calendar);
// An all-day event moved to the day of `day`, keeping its number of days.
EditorDates movingAllDay(EditorDates dates, platform::Date day, const platform::Calendar& calendar);

} // namespace orvo::app
