#pragma once

#include "Tivani/CalendarService/CalendarEntityType.h"
#include "Tivani/CalendarService/EventsReport.h"

#include "RoridoDizi/Calendars/CalendarModel.h"
#include "RoridoDizi/Events/EventDeletionScope.h"
#include "RoridoDizi/Events/EventModel.h"
#include "RoridoDizi/Events/EventStatus.h"
#include "RoridoDizi/Events/EventUpdate.h"
#include "RoridoDizi/Meetings/MeetingAttendee.h"
#include "RoridoDizi/Meetings/MeetingDraft.h"
#include "RoridoDizi/Meetings/MeetingResult.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftAccount.h"
#include "RoridoDizi/Microsoft/MeetingTimes/MeetingTimeFinding.h"
#include "RoridoDizi/Recurrence/EventRecurrence.h"
#include "platform/foundation/Date.h"
#include "platform/rx/Completable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Single.h"
#include "platform/rx/Unit.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace orvo::app {

// The one door through which the screens read and change calendar data. The application
// builds one implementation at start-up (the live service over the agenda store, or the demo
// service) and hands it to every screen, which never asks which one it has.
//
// Streams: a single-value or completion-only stream does nothing until it is subscribed, and
// each subscription asks anew; results and errors arrive on the main thread; disposing a
// subscription before the answer means nothing more reaches that subscriber. A failed
// request fails only its own stream: the change streams and later requests go on. Errors
// are those of the layer that failed (CalendarSourceError, the Microsoft side's errors) or
// UnexpectedError for the service's own refusals; no member throws.
//
// Call it from the main thread; the synchronous members answer from state the service
// already holds and may be called from any thread.
class CalendarServiceProviding {
public:
    virtual ~CalendarServiceProviding() = default;

    // Fires whenever anything a screen shows may have changed: every data change and, once
    // the clock runs, every minute.
    virtual platform::rx::Observable<platform::rx::Unit> changeObservable() const = 0;
    // Fires only when calendar data changed; for consumers that keep their own timers.
    virtual platform::rx::Observable<platform::rx::Unit> dataChangeObservable() const = 0;

    // A Microsoft 365 account is signed in, its calendar list failed to load and no earlier
    // list is known: an empty set of its calendars means "unknown", not "no events".
    virtual bool isCalendarListUnavailable() const = 0;

    // Every source's calendars; fails only when the local calendar store failed.
    virtual platform::rx::Single<std::vector<core::CalendarModel>> calendars() = 0;
    // The calendars something new of the kind may be written to; never an empty list.
    virtual platform::rx::Single<std::vector<core::CalendarModel>>
    calendars(CalendarEntityType forNew) = 0;
    // Where a new item of the kind goes when the user picks no calendar.
    virtual std::optional<core::CalendarModel> defaultCalendar(CalendarEntityType forNew) const = 0;

    // The items of the listed calendars (application ids) in the range, merged across
    // sources; fails only when the local calendar store failed.
    virtual platform::rx::Single<std::vector<core::EventModel>>
    events(platform::Date from, platform::Date to, QStringList calendars) = 0;
    // As `events`, with the requested calendars known to be missing from the answer. Without
    // such knowledge: the events and nothing missing.
    virtual platform::rx::Single<EventsReport>
    eventsReportingGaps(platform::Date from, platform::Date to, QStringList calendars);

    // Due at `date`; date only when all-day.
    virtual platform::rx::Completable createReminder(QString title, QString calendar,
                                                     platform::Date date, bool isAllDay,
                                                     std::optional<QString> notes) = 0;
    virtual platform::rx::Completable completeReminder(QString id, bool complete) = 0;
    virtual platform::rx::Completable rescheduleReminder(QString id, platform::Date to,
                                                         bool isAllDay) = 0;
    // `date` is the occurrence's date, by which the agenda store finds it.
    virtual platform::rx::Completable changeEventStatus(QString id, platform::Date date,
                                                        core::EventStatus to) = 0;
    virtual platform::rx::Completable deleteEvent(QString id, platform::Date date,
                                                  core::EventDeletionScope scope) = 0;

    // Asks for access to events and to reminders and guides the user to the settings when
    // it is missing. Returns at once; the outcome shows as a data change.
    virtual void requestAccess() = 0;
    // The user's explicit wish to decide again about access to the kind (the settings page's
    // control, the access guide): asks even after a refusal. Returns at once; the outcome
    // shows as a data change. A service without a calendar store of its own asks nothing.
    virtual void requestAccessAgain(CalendarEntityType kind) { (void)kind; }

    virtual std::optional<core::MicrosoftAccount> microsoftAccount() const = 0;
    // Whether a new event in the calendar can carry a Teams meeting.
    virtual bool supportsTeams(const QString& calendarId) const = 0;
    // Whether invitees can be added to a new event in the calendar.
    virtual bool supportsAttendees(const QString& calendarId) const = 0;

    virtual platform::rx::Single<core::MeetingResult> createMeeting(core::MeetingDraft draft) = 0;
    // People matching the typed text; an empty list when there is no directory. Never fails.
    virtual platform::rx::Single<std::vector<core::MeetingAttendee>>
    searchAttendees(QString query) = 0;
    // None when there is no Microsoft 365 side.
    virtual std::shared_ptr<core::MeetingTimeFinding> meetingTimeFinder() const = 0;

    virtual platform::rx::Completable updateEvent(QString id, platform::Date date,
                                                  core::EventUpdate update,
                                                  core::EventDeletionScope scope) = 0;
    // None for an event that is not part of a series.
    virtual platform::rx::Single<std::optional<core::EventRecurrence>>
    seriesRecurrence(QString eventId) = 0;

    // For quitting: true once no write started through the service is still running, false
    // when `limit` passed first. Without writes of its own, true at once.
    virtual platform::rx::Single<bool> finishWritesInFlight(platform::rx::Duration limit);

    // How long quitting waits for writes in flight.
    static constexpr std::chrono::seconds quitWaitLimit{3};
};

} // namespace orvo::app
