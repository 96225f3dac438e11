/*
 * Passes the calendar service's requests on to the local source, translating the entity kind and
 * reducing the access answer to yes or no. Each asynchronous method keeps its own shared hold on
 * the source while it waits, so it does not touch the backend after suspending. Errors thrown by
 * the source pass through to whoever awaits the task.
 */
#include "Tivani/CalendarService/LocalSourceCalendarBackend.h"

#include "RoridoDizi/EventKit/EventKitSource.h"

namespace orvo::app {
namespace {

// Every kind other than event is treated as a reminder.
platform::calendarstore::EntityType entityType(CalendarEntityType kind) {
    return kind == CalendarEntityType::event ? platform::calendarstore::EntityType::event
                                             : platform::calendarstore::EntityType::reminder;
}

} // namespace

LocalSourceCalendarBackend::LocalSourceCalendarBackend(std::shared_ptr<core::EventKitSource> source)
    : source_(std::move(source)) {}

QCoro::Task<bool> LocalSourceCalendarBackend::requestAccess(CalendarEntityType kind) {
    // Held by the frame, so that the request ends well even if the backend goes first.
    const auto source = source_;
    const core::EventKitAccess access = co_await source->requestAccess(entityType(kind));
    // Only full access counts as true; any other state the source reports becomes false.
    co_return access == core::EventKitAccess::granted;
}

QCoro::Task<bool> LocalSourceCalendarBackend::requestAccessAgain(CalendarEntityType kind) {
    const auto source = source_;
    const core::EventKitAccess access = co_await source->requestAccessAgain(entityType(kind));
    co_return access == core::EventKitAccess::granted;
}

QCoro::Task<std::vector<core::CalendarModel>>
LocalSourceCalendarBackend::writableCalendars(CalendarEntityType kind) {
    const auto source = source_;
    auto calendars = co_await source->writableCalendars(entityType(kind));
    co_return calendars;
}

std::optional<core::CalendarModel>
LocalSourceCalendarBackend::currentDefaultCalendar(CalendarEntityType kind) const {
    // A plain call that never suspends, so it needs no hold of its own. The pointer is set only in
    // the constructor, which lets other threads read it while the backend lives.
    return source_->currentDefaultCalendar(entityType(kind));
}

QCoro::Task<void> LocalSourceCalendarBackend::createReminder(QString title, QString calendarId,
                                                             platform::Date date, bool isAllDay,
                                                             std::optional<QString> notes) {
    const auto source = source_;
    // In a statement of its own: g++ 12 destroys the by-value arguments of a coroutine called
    // inside a co_await expression twice.
    QCoro::Task<void> creating = source->createReminder(std::move(title), std::move(calendarId),
                                                        date, isAllDay, std::move(notes));
    // The parameters were moved into the source's task above and must not be used from here on.
    co_await std::move(creating);
}

QCoro::Task<void> LocalSourceCalendarBackend::rescheduleReminder(QString id, platform::Date to,
                                                                 bool isAllDay) {
    const auto source = source_;
    // The id is passed by value too, so the call is kept apart from the await for the same reason
    // as in creating a reminder.
    QCoro::Task<void> moving = source->rescheduleReminder(std::move(id), to, isAllDay);
    co_await std::move(moving);
}

} // namespace orvo::app
