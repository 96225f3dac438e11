#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"
#include "platform/storealarms/StoreAlarm.h"

#include <QStringList>

#include <cstddef>
#include <optional>
#include <vector>

namespace orvo::platform::calendarstore {
class CalendarStore;
}

namespace orvo::platform::storealarms {

// Finds the alarms of the store's events and incomplete reminders that go off in a span of
// time. Alarms on arriving at or leaving a place are not the clock's to ring, and an alarm of
// an occurrence that ended more than a day before `now` is stale, so both are left out. The
// store's own expansion reads the series, under its budget, so a hostile series costs no more
// here than in any view.
class StoreAlarmPlanner {
public:
    // An alarm set earlier than this before its item is not looked for: the reads cover the
    // items starting up to this long after the span.
    static constexpr double longestLeadSeconds = 7 * 86'400.0;
    // An occurrence (an event's end, a reminder's due instant) older than this is not rung.
    static constexpr double staleAfterSeconds = 86'400.0;
    // About the most alarms one plan holds, the soonest first; the rest wait for a later plan.
    // A plan ends only between two instants, never inside one, so it may hold more: the
    // alarms that go off together are all rung or counted together.
    static constexpr std::size_t maximumAlarms = 500;

    struct Request {
        // Alarms going off in [from, to].
        Date from;
        Date to;
        Date now;
        // Calendars the user switched off, by the store's ids.
        QStringList disabledCalendars;
        // Where a floating or all-day due date of a reminder falls.
        TimeZone userZone = TimeZone::current();
    };

    struct Plan {
        // Ordered by the instant they go off, then by key; each alarm once.
        std::vector<StoreAlarm> alarms;
        // When the plan had to end early: the instant of the first alarm left out. Every alarm
        // before it is in the plan; none at or after it is.
        std::optional<Date> leftOutFrom;
    };

    explicit StoreAlarmPlanner(const calendarstore::CalendarStore& store) : store_(store) {}

    Plan plan(const Request& request) const;

private:
    void addEventAlarms(const Request& request, std::vector<StoreAlarm>& into) const;
    void addReminderAlarms(const Request& request, std::vector<StoreAlarm>& into) const;

    const calendarstore::CalendarStore& store_;
};

} // namespace orvo::platform::storealarms
