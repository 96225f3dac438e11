#pragma once

#include "Tivani/CalendarService/CalendarEntityType.h"

#include "RoridoDizi/Calendars/CalendarModel.h"
#include "platform/foundation/Date.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace orvo::app {

// What the calendar service needs of the local calendar store's source beyond the agenda
// store: access, the calendars new items may go to, and the reminder writes that bypass the
// store. The local source fulfils it.
//
// Main thread only, except `currentDefaultCalendar`, which may be read from any thread.
class LocalCalendarBackend {
public:
    virtual ~LocalCalendarBackend() = default;

    // Asks the user for full access to the kind while it is undecided; answers whether full
    // access is granted afterwards. Throws the store's error when the answer cannot be kept.
    virtual QCoro::Task<bool> requestAccess(CalendarEntityType kind) = 0;
    // Asks the user again, also after a refusal, on the user's explicit request; answers
    // whether full access is granted afterwards. Throws as `requestAccess`.
    virtual QCoro::Task<bool> requestAccessAgain(CalendarEntityType kind) = 0;
    // The calendars of the kind that new items may be written to.
    virtual QCoro::Task<std::vector<core::CalendarModel>>
    writableCalendars(CalendarEntityType kind) = 0;
    // The store's default calendar of the kind; none without full access to it.
    virtual std::optional<core::CalendarModel>
    currentDefaultCalendar(CalendarEntityType kind) const = 0;
    // Saved at once, with an alarm at the due date unless all-day. Throws
    // CalendarSourceError::notFound ("a lista de lembretes") for an unknown list.
    virtual QCoro::Task<void> createReminder(QString title, QString calendarId, platform::Date date,
                                             bool isAllDay, std::optional<QString> notes) = 0;
    virtual QCoro::Task<void> rescheduleReminder(QString id, platform::Date to, bool isAllDay) = 0;
};

} // namespace orvo::app
