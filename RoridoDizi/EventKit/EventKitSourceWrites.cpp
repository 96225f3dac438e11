// The source's writes: each runs on a worker thread and resumes its caller on the main thread.
//
// Every task is made in a statement of its own before it is awaited: g++ 12 destroys the
// by-value arguments of a coroutine called inside a co_await expression twice.
#include "RoridoDizi/EventKit/EventKitSource.h"

#include "platform/async/RunOnWorkerThread.h"

namespace orvo::core {

using platform::Date;
using platform::runOnWorkerThread;

// The draft and the id move into the task and the reader is a snapshot, so the write can finish
// even if the source is destroyed meanwhile. Nothing is announced from here, unlike in
// createReminder() and rescheduleReminder().
QCoro::Task<MeetingResult> EventKitSource::createEvent(MeetingDraft draft, QString calendarId) {
    auto running = runOnWorkerThread(
        [reader = reader_.snapshot(), draft = std::move(draft),
         calendarId = std::move(calendarId)] { return reader.createEvent(draft, calendarId); });
    auto result = co_await std::move(running);
    co_return result;
}

QCoro::Task<void> EventKitSource::updateEvent(QString id, Date occurrence, EventUpdate update,
                                              EventDeletionScope scope) {
    auto running = runOnWorkerThread(
        [reader = reader_.snapshot(), id = std::move(id), occurrence, update = std::move(update),
         scope] { reader.updateEvent(id, occurrence, update, scope); });
    // There is no result to pass on, but the await is what makes the caller resume only after the
    // write has run.
    co_await std::move(running);
}

QCoro::Task<void> EventKitSource::deleteEvent(QString id, Date occurrence,
                                              EventDeletionScope scope) {
    auto running = runOnWorkerThread([reader = reader_.snapshot(), id = std::move(id), occurrence,
                                      scope] { reader.deleteEvent(id, occurrence, scope); });
    co_await std::move(running);
}

QCoro::Task<void> EventKitSource::respond(QString eventId, Date occurrence, EventStatus status) {
    auto running =
        runOnWorkerThread([reader = reader_.snapshot(), id = std::move(eventId), occurrence,
                           status] { reader.respond(id, occurrence, status); });
    co_await std::move(running);
}

QCoro::Task<void> EventKitSource::completeReminder(QString id, bool complete) {
    // False is handed to the reader just as true is, so both directions share this path.
    auto running = runOnWorkerThread([reader = reader_.snapshot(), id = std::move(id), complete] {
        reader.completeReminder(id, complete);
    });
    co_await std::move(running);
}

QCoro::Task<void> EventKitSource::createReminder(QString title, QString calendarId, Date date,
                                                 bool isAllDay, std::optional<QString> notes) {
    // Taken before the await, because changes_ may not be reached through the source afterwards.
    // Being weak, it does not keep the broadcaster alive for a source that is gone.
    const std::weak_ptr<Changes> changes = changes_;
    auto running = runOnWorkerThread([reader = reader_.snapshot(), title = std::move(title),
                                      calendarId = std::move(calendarId), date, isAllDay,
                                      notes = std::move(notes)] {
        reader.createReminder(title, calendarId, date, isAllDay, notes);
    });
    co_await std::move(running);
    // Sent after the await, so that observers who read again on this notice come after the write;
    // a write that throws skips it.
    if (const auto alive = changes.lock())
        alive->send();
}

QCoro::Task<void> EventKitSource::rescheduleReminder(QString id, Date to, bool isAllDay) {
    const std::weak_ptr<Changes> changes = changes_;
    auto running = runOnWorkerThread([reader = reader_.snapshot(), id = std::move(id), to,
                                      isAllDay] { reader.rescheduleReminder(id, to, isAllDay); });
    co_await std::move(running);
    // If the broadcaster went away while the worker ran, the new date still stands and merely goes
    // unannounced.
    if (const auto alive = changes.lock())
        alive->send();
}

} // namespace orvo::core
