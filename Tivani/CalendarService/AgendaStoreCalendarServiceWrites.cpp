// The live calendar service's writes, meetings and attendee search: each picks its
// collaborator when it is called and makes one call when its stream is subscribed.
#include "Tivani/CalendarService/AgendaStoreCalendarService.h"

#include "Tivani/CalendarService/LocalCalendarBackend.h"
#include "Tivani/CalendarService/MicrosoftSourceProviding.h"
#include "Tivani/CalendarService/UnexpectedError.h"

#include "RoridoDizi/Sources/CalendarSourceError.h"
#include "RoridoDizi/Store/AgendaStore.h"

namespace orvo::app {

namespace rx = platform::rx;

namespace {

// The check sits inside the coroutine, so a missing backend surfaces as an error when the task is
// awaited and not as an exception from the method that made the stream. The arguments are taken by
// value because they must outlive the suspension.
QCoro::Task<void> createLocalReminder(std::shared_ptr<LocalCalendarBackend> local, QString title,
                                      QString calendar, platform::Date date, bool isAllDay,
                                      std::optional<QString> notes) {
    if (!local)
        throw UnexpectedError(QStringLiteral("Missing calendar for reminders"));
    co_await local->createReminder(std::move(title), std::move(calendar), date, isAllDay,
                                   std::move(notes));
}

// Without a local backend there is no place the reminder could be, so this is reported as a
// reminder that was not found, in both languages. Creating one without a backend fails with a
// different error.
QCoro::Task<void> rescheduleLocalReminder(std::shared_ptr<LocalCalendarBackend> local, QString id,
                                          platform::Date to, bool isAllDay) {
    if (!local)
        throw core::CalendarSourceError::notFound(QStringLiteral("o lembrete"),
                                                  QStringLiteral("the reminder"));
    co_await local->rescheduleReminder(std::move(id), to, isAllDay);
}

// No Microsoft source means an empty result and not an error, so a search field simply shows no
// matches.
QCoro::Task<std::vector<core::MeetingAttendee>>
searchPeople(std::shared_ptr<MicrosoftSourceProviding> microsoft, QString query) {
    if (!microsoft)
        co_return std::vector<core::MeetingAttendee>{};
    co_return co_await microsoft->searchPeople(std::move(query));
}

} // namespace

rx::Completable AgendaStoreCalendarService::createReminder(QString title, QString calendar,
                                                           platform::Date date, bool isAllDay,
                                                           std::optional<QString> notes) {
    // The captured values are copied into the task and not moved out, so a second subscription
    // sends the same complete reminder.
    return completable([local = local_, title, calendar, date, isAllDay, notes] {
        return createLocalReminder(local, title, calendar, date, isAllDay, notes);
    });
}

// Completion goes through the agenda store, whereas creating and rescheduling go straight to the
// local backend. The store pointer is used without a null check here and in the methods below, so
// it must be set.
rx::Completable AgendaStoreCalendarService::completeReminder(QString id, bool complete) {
    return completable(
        [store = store_, id, complete] { return store->completeReminder(id, complete); });
}

rx::Completable AgendaStoreCalendarService::rescheduleReminder(QString id, platform::Date to,
                                                               bool isAllDay) {
    // A null backend is captured as it is; the helper turns it into the stream's error.
    return completable([local = local_, id, to, isAllDay] {
        return rescheduleLocalReminder(local, id, to, isAllDay);
    });
}

rx::Completable AgendaStoreCalendarService::changeEventStatus(QString id, platform::Date date,
                                                              core::EventStatus to) {
    // The lambda owns a share of the store, which keeps the store alive as long as the stream can
    // still be subscribed.
    return completable([store = store_, id, date, to] { return store->respond(id, date, to); });
}

rx::Completable AgendaStoreCalendarService::deleteEvent(QString id, platform::Date date,
                                                        core::EventDeletionScope scope) {
    return completable(
        [store = store_, id, date, scope] { return store->deleteEvent(id, date, scope); });
}

rx::Completable AgendaStoreCalendarService::updateEvent(QString id, platform::Date date,
                                                        core::EventUpdate update,
                                                        core::EventDeletionScope scope) {
    // The update and its scope are captured by value, so changes the caller makes to its own copy
    // afterwards do not reach the write.
    return completable([store = store_, id, date, update, scope] {
        return store->updateEvent(id, date, update, scope);
    });
}

rx::Single<std::optional<core::EventRecurrence>>
AgendaStoreCalendarService::seriesRecurrence(QString eventId) {
    // This only reads, so it passes no write mark, unlike `createMeeting`.
    return single<std::optional<core::EventRecurrence>>(
        [store = store_, eventId] { return store->recurrence(eventId); });
}

rx::Single<core::MeetingResult>
AgendaStoreCalendarService::createMeeting(core::MeetingDraft draft) {
    // Creating a meeting changes data but also returns a value, so it cannot be a completable. The
    // explicit mark tells it apart from the other singles, which are reads.
    return single<core::MeetingResult>(
        [store = store_, draft] { return store->createEvent(draft); }, BridgedOperation::write);
}

rx::Single<std::vector<core::MeetingAttendee>>
AgendaStoreCalendarService::searchAttendees(QString query) {
    return single<std::vector<core::MeetingAttendee>>(
        [microsoft = microsoft_, query] { return searchPeople(microsoft, query); });
}

} // namespace orvo::app
