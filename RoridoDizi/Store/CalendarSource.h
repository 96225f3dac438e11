#pragma once

#include "RoridoDizi/AgendaObservation.h"
#include "RoridoDizi/Calendars/CalendarModel.h"
#include "RoridoDizi/Events/EventDeletionScope.h"
#include "RoridoDizi/Events/EventModel.h"
#include "RoridoDizi/Events/EventStatus.h"
#include "RoridoDizi/Events/EventUpdate.h"
#include "RoridoDizi/Meetings/MeetingDraft.h"
#include "RoridoDizi/Meetings/MeetingResult.h"
#include "RoridoDizi/Sources/CalendarSourceKind.h"
#include "platform/foundation/Date.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace orvo::core {

// One place the agenda comes from: the local calendar store or the Microsoft 365 account.
// The agenda store holds sources by `std::shared_ptr` and tells them apart by identity; it
// finds their optional capabilities (ReminderSource, GapReportingSource,
// OnlineMeetingProviding, EventRecurrenceProviding) with `dynamic_cast`, so those derive
// virtually from this interface and a source may adopt several.
//
// Every identifier a source receives or is asked about is raw: never the "ms:" form the
// application uses. Every call is made on the main thread; an asynchronous operation may do
// its work elsewhere but resumes its caller on the main thread. Failures are thrown and
// reach the store's callers unchanged.
class CalendarSource {
public:
    virtual ~CalendarSource() = default;

    // Fixed for the life of the source.
    virtual CalendarSourceKind kind() const = 0;

    // Every calendar of the source, in its own order.
    virtual QCoro::Task<std::vector<CalendarModel>> calendars() = 0;

    // The items of the listed calendars that fall in the range; never asked with an empty
    // list. The local source also returns the reminders of listed reminder lists.
    virtual QCoro::Task<std::vector<EventModel>> events(platform::Date from, platform::Date to,
                                                        QStringList calendarIds) = 0;

    // Drops any cache, so that the next read goes to the backing store.
    virtual void invalidate() = 0;

    // `handler` runs on the main thread whenever the source's data may have changed, until
    // the observation is cancelled or released.
    [[nodiscard]] virtual std::shared_ptr<AgendaObservation>
    observeChanges(std::function<void()> handler) = 0;

    // Creates the event in that calendar and tells as much of the result as it knows.
    virtual QCoro::Task<MeetingResult> createEvent(MeetingDraft draft, QString calendarId) = 0;

    // `occurrence` is the start of the occurrence edited; `scope` says whether the later
    // occurrences change too.
    virtual QCoro::Task<void> updateEvent(QString id, platform::Date occurrence, EventUpdate update,
                                          EventDeletionScope scope) = 0;

    virtual QCoro::Task<void> deleteEvent(QString id, platform::Date occurrence,
                                          EventDeletionScope scope) = 0;

    // Answers an invitation for the signed-in user.
    virtual QCoro::Task<void> respond(QString eventId, platform::Date occurrence,
                                      EventStatus status) = 0;

protected:
    CalendarSource() = default;
    CalendarSource(const CalendarSource&) = default;
    CalendarSource& operator=(const CalendarSource&) = default;
};

} // namespace orvo::core
