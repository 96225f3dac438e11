#pragma once

#include "RoridoDizi/Calendars/CalendarModel.h"
#include "RoridoDizi/Meetings/MeetingAttendee.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftAccount.h"
#include "RoridoDizi/Microsoft/Graph/GraphCalendar.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace orvo::app {

// What the calendar service needs of the Microsoft 365 source beyond the agenda store: the
// account state behind its synchronous answers, the writable calendars, the refresh on the
// clock and the people search. The Microsoft source fulfils it. Main thread only.
class MicrosoftSourceProviding {
public:
    virtual ~MicrosoftSourceProviding() = default;

    // The signed-in account, or none.
    virtual std::optional<core::MicrosoftAccount> account() const = 0;
    // The last calendar list the source cached, without a request.
    virtual std::vector<core::GraphCalendar> cachedCalendars() const = 0;
    virtual std::optional<core::GraphCalendar> cachedGraphCalendar(const QString& id) const = 0;
    // Graph's id of the account's default calendar, or none.
    virtual std::optional<QString> defaultCalendarId() const = 0;
    // A calendar-list request failed while no earlier list was known.
    virtual bool isCalendarListUnavailable() const = 0;

    // The account's calendars, from the cache while it is fresh; may fail.
    virtual QCoro::Task<std::vector<core::CalendarModel>> calendars() = 0;
    // Starts one refresh of the account's data and returns at once; nothing while one runs
    // or when nobody is signed in.
    virtual void refreshOnClockTick() = 0;
    // People matching the typed text; never fails.
    virtual QCoro::Task<std::vector<core::MeetingAttendee>> searchPeople(QString text) = 0;
};

} // namespace orvo::app
