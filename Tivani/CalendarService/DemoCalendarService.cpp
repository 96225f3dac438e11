/*
 * Answers the app's calendar requests from sample data and two in-memory stores, without waiting
 * on anything outside the process. A read builds the sample events for the range, overlays the
 * stored edits by event id, filters by calendar and time, then appends matching reminders.
 * Reminder changes all pass through one write helper that runs them on subscription and then
 * signals the change stream. Event edits take another path: they are stored as soon as the method
 * is called and raise no signal.
 */
#include "Tivani/CalendarService/DemoCalendarService.h"

#include "Tivani/CalendarService/DemoAgenda.h"
#include "Tivani/CalendarService/DemoSamples.h"

#include "RoridoDizi/Microsoft/Graph/MicrosoftIds.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TextFolding.h"

#include <QtGlobal>

#include <algorithm>

namespace orvo::app {

namespace rx = platform::rx;
using core::CalendarModel;
using core::EventModel;

DemoCalendarService::DemoCalendarService(std::optional<platform::Calendar> calendar)
    : calendar_(std::move(calendar)) {}

// An unset variable reads as an empty byte array, so it counts as off, and so do values such as
// "true" or "01".
bool DemoCalendarService::isEnabled() {
    return qgetenv("ORVO_DEMO") == "1";
}

rx::Observable<rx::Unit> DemoCalendarService::changeObservable() const {
    return reminderChanges_.asObservable();
}

// Both change streams are the same one, so a reminder write reaches the subscribers of either.
rx::Observable<rx::Unit> DemoCalendarService::dataChangeObservable() const {
    return changeObservable();
}

rx::Single<std::vector<CalendarModel>> DemoCalendarService::calendars() {
    return rx::Single<std::vector<CalendarModel>>::just(
        {demo::workCalendar(), demo::personalCalendar(), demo::familyCalendar()});
}

// The kind is ignored: events and reminders may go to the same three calendars.
rx::Single<std::vector<CalendarModel>> DemoCalendarService::calendars(CalendarEntityType) {
    return calendars();
}

std::optional<CalendarModel> DemoCalendarService::defaultCalendar(CalendarEntityType) const {
    return demo::workCalendar();
}

rx::Single<std::vector<EventModel>>
DemoCalendarService::events(platform::Date from, platform::Date to, QStringList calendars) {
    std::vector<EventModel> kept;
    // The agenda starts with the whole first day and is not filtered, so the range and calendar
    // tests below are needed.
    for (EventModel& event :
         demo::agenda(calendar_.value_or(platform::Calendar::current()), from, to)) {
        // The edit goes on before the tests, so a moved event is judged by its new times, not its
        // sample ones.
        EventModel shown = edited(std::move(event));
        // Any overlap counts: for a range from 9:00 to 10:00, an event from 8:30 to 9:15 is kept,
        // while one ending at exactly 9:00 is dropped.
        if (calendars.contains(shown.calendar.id) && shown.end > from && shown.start < to)
            kept.push_back(std::move(shown));
    }
    for (const EventModel& made : reminders_) {
        // A reminder has no length, so the overlap test would lose one due exactly at the start of
        // the range. Here the start is included and the end is not, so neighbouring ranges never
        // both show it.
        if (calendars.contains(made.calendar.id) && made.start >= from && made.start < to)
            kept.push_back(made);
    }
    return rx::Single<std::vector<EventModel>>::just(std::move(kept));
}

// Returns the event with its stored edit laid over it; a field the edit leaves unset keeps the
// sample value.
EventModel DemoCalendarService::edited(EventModel event) const {
    const auto found = edits_.find(event.id);
    if (found == edits_.end())
        return event;
    const core::EventUpdate& edit = found->second;
    event.title = edit.title.value_or(event.title);
    event.start = edit.start.value_or(event.start);
    event.end = edit.end.value_or(event.end);
    if (edit.location)
        event.location = edit.location;
    if (edit.notes)
        event.notes = edit.notes;
    return event;
}

// The pointer leads into the vector, so it holds only until the next reminder is added. Null means
// no reminder has this id.
EventModel* DemoCalendarService::reminder(const QString& id) {
    const auto found = std::find_if(reminders_.begin(), reminders_.end(),
                                    [&id](const EventModel& made) { return made.id == id; });
    return found == reminders_.end() ? nullptr : &*found;
}

// Each write happens when its stream is subscribed; a list the demo does not have takes
// nothing, and an id it did not make changes nothing.
rx::Completable DemoCalendarService::createReminder(QString title, QString calendar,
                                                    platform::Date date, bool isAllDay,
                                                    std::optional<QString> notes) {
    return write([this, title, calendar, date, isAllDay, notes] {
        for (const CalendarModel& list :
             {demo::workCalendar(), demo::personalCalendar(), demo::familyCalendar()}) {
            if (list.id != calendar)
                continue;
            EventModel made;
            // Numbers run from 1: with two reminders stored, the next is "demo-reminder-3".
            // Reminders are never removed, so the size cannot repeat a number.
            made.id = QStringLiteral("demo-reminder-") + QString::number(reminders_.size() + 1);
            made.externalId = made.id;
            made.title = title;
            made.notes = notes;
            made.type = core::EventType::reminder(false);
            made.calendar = list;
            reminders_.push_back(std::move(made));
            // The times are set on the stored copy, since the local one has been moved from.
            due(reminders_.back(), date, isAllDay);
            return true;
        }
        // An unknown list stores nothing and sends no signal, yet the stream still completes.
        return false;
    });
}

rx::Completable DemoCalendarService::completeReminder(QString id, bool complete) {
    return write([this, id, complete] {
        EventModel* made = reminder(id);
        if (made)
            made->type = core::EventType::reminder(complete);
        return made != nullptr;
    });
}

rx::Completable DemoCalendarService::rescheduleReminder(QString id, platform::Date to,
                                                        bool isAllDay) {
    return write([this, id, to, isAllDay] {
        EventModel* made = reminder(id);
        if (!made)
            return false;
        // Moving a completed reminder also opens it again.
        made->type = core::EventType::reminder(false);
        due(*made, to, isAllDay);
        return true;
    });
}

// An all-day reminder moves to the start of its day in the service's calendar, so one given 15:30
// is stored at that day's first moment. Start and end stay equal, which the range test for
// reminders relies on.
void DemoCalendarService::due(EventModel& made, platform::Date date, bool isAllDay) const {
    made.start =
        isAllDay ? calendar_.value_or(platform::Calendar::current()).startOfDay(date) : date;
    made.end = made.start;
    made.isAllDay = isAllDay;
}

// The change runs once per subscription, so subscribing twice to one creation adds two reminders.
// Callers' changes capture the service, which must therefore outlive any subscription.
rx::Completable DemoCalendarService::write(std::function<bool()> change) {
    return rx::Completable::create(
        [change = std::move(change), changes = reminderChanges_](rx::CompletableObserver done) {
            // The signal follows the change, so a subscriber that reads again on hearing it finds
            // the new state.
            if (change())
                changes.accept(rx::Unit{});
            done.completed();
            return rx::Disposable();
        });
}

rx::Completable DemoCalendarService::changeEventStatus(QString, platform::Date, core::EventStatus) {
    return rx::Completable::empty();
}

rx::Completable DemoCalendarService::deleteEvent(QString, platform::Date,
                                                 core::EventDeletionScope) {
    return rx::Completable::empty();
}

std::optional<core::MicrosoftAccount> DemoCalendarService::microsoftAccount() const {
    return core::MicrosoftAccount{QStringLiteral("Demo"), demo::userEmail(), std::nullopt};
}

bool DemoCalendarService::supportsAttendees(const QString& calendarId) const {
    return core::MicrosoftIds::isMicrosoft(calendarId);
}

// The draft is dropped and the result is a default one; no event is added to later reads.
rx::Single<core::MeetingResult> DemoCalendarService::createMeeting(core::MeetingDraft) {
    return rx::Single<core::MeetingResult>::just({});
}

// A name matches ignoring case in the user's locale; an address only as typed.
rx::Single<std::vector<core::MeetingAttendee>> DemoCalendarService::searchAttendees(QString query) {
    std::vector<core::MeetingAttendee> matches;
    // Every string contains the empty one, so without this test an empty query would return the
    // whole directory.
    if (!query.isEmpty()) {
        const platform::FoldingOptions ignoringCase{.caseInsensitive = true};
        const platform::Locale locale = platform::Locale::current();
        const QString folded = platform::folding(query, ignoringCase, locale);
        for (const core::MeetingAttendee& person : demo::directory()) {
            const bool nameMatches =
                person.name &&
                platform::folding(*person.name, ignoringCase, locale).contains(folded);
            // "RIBEIRO" finds Ana Ribeiro by name, and "ribeiro@" finds her by address, but
            // "RIBEIRO@" finds nobody.
            if (nameMatches || person.email.contains(query))
                matches.push_back(person);
        }
    }
    return rx::Single<std::vector<core::MeetingAttendee>>::just(std::move(matches));
}

rx::Completable DemoCalendarService::updateEvent(QString id, platform::Date,
                                                 core::EventUpdate update,
                                                 core::EventDeletionScope) {
    // Edits to one event add up: a new title followed by a new location keeps both, because only
    // the fields set in this update overwrite the stored ones.
    core::EventUpdate& stored = edits_[id];
    if (update.title)
        stored.title = update.title;
    // The times are taken only as a pair, so a start without an end is ignored. An unset all-day
    // flag counts as not all-day.
    if (update.start && update.end && update.isAllDay != true) {
        stored.start = update.start;
        stored.end = update.end;
    }
    if (update.location)
        stored.location = update.location;
    if (update.notes)
        stored.notes = update.notes;
    return rx::Completable::empty();
}

rx::Single<std::optional<core::EventRecurrence>> DemoCalendarService::seriesRecurrence(QString) {
    return rx::Single<std::optional<core::EventRecurrence>>::just(std::nullopt);
}

} // namespace orvo::app
