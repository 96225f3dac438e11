/*
 * Reads calendars, events and reminders of the local store for the agenda, adds contact birthdays
 * to the first two when they are set, and asks the user for access. Each asynchronous read first
 * gathers a snapshot of the reader and its arguments, then hands them to a worker task, so neither
 * the task nor the code after the await touches the source. Access requests copy the status
 * function and the store for the same reason. Notices from the store and from access requests meet
 * in one broadcaster, which the coroutines and the signal handler hold only weakly.
 */
#include "RoridoDizi/EventKit/EventKitSource.h"

#include "platform/async/RunOnWorkerThread.h"
#include "platform/calendarstore/CalendarStoreError.h"
#include "platform/foundation/Error.h"

#include <QLoggingCategory>

namespace orvo::core {

using platform::Date;
using platform::runOnWorkerThread;
using platform::calendarstore::CalendarStore;
using platform::calendarstore::CalendarStoreError;
using platform::calendarstore::EntityType;

namespace {

Q_LOGGING_CATEGORY(sourceLog, "orvo.agenda.localsource")

EventKitReader::AuthorizationStatusFunction
storeStatus(const std::shared_ptr<CalendarStore>& store) {
    return [store](EntityType type) { return store->authorizationStatus(type); };
}

// A failed request leaves the access as it was; the caller reads it afterwards. Callers make
// the task in a statement of its own: g++ 12 destroys the by-value arguments of a coroutine
// called inside a co_await expression twice.
QCoro::Task<void> askForAccess(std::shared_ptr<CalendarStore> store, EntityType type) {
    // These two error types are logged and swallowed, so that requestAccess() still goes on to the
    // reminder question after a failed calendar one; anything else reaches the awaiting caller.
    try {
        co_await store->requestAccess(type);
    } catch (const CalendarStoreError& error) {
        qCWarning(sourceLog) << "the access request failed:" << error.logMessage();
    } catch (const Error& error) {
        qCWarning(sourceLog) << "the access request failed:" << error.message();
    }
}

} // namespace

// The date provider and the status function are copied for reader_ and moved only in the later
// initialisers, which run after it; moving them earlier would leave the source's own members
// empty. Reader and source thus judge access by the same function.
EventKitSource::EventKitSource(std::shared_ptr<CalendarStore> store,
                               std::shared_ptr<const EventKitPrivateExtras> extras,
                               std::shared_ptr<const DateProviding> dateProvider,
                               QString othersAccountTitle,
                               AuthorizationStatusFunction authorizationStatus)
    : reader_(store, std::move(extras), dateProvider, std::move(othersAccountTitle),
              authorizationStatus ? authorizationStatus : storeStatus(store)),
      authorizationStatus_(authorizationStatus ? std::move(authorizationStatus)
                                               : storeStatus(store)),
      dateProvider_(std::move(dateProvider)), changes_(std::make_shared<Changes>()),
      storeObserver_(std::make_unique<QObject>()) {
    // storeObserver_ is the context object, so destroying it cuts the connection. The handler's
    // weak pointer keeps the connection from prolonging the broadcaster's life.
    QObject::connect(store.get(), &CalendarStore::changed, storeObserver_.get(),
                     [changes = std::weak_ptr<Changes>(changes_)] {
                         platform::assertMainThread();
                         if (const auto alive = changes.lock())
                             alive->send();
                     });
}

EventKitSource::~EventKitSource() = default;

EventKitAuthorization EventKitSource::authorization() const {
    return EventKitAuthorization{eventKitAccess(authorizationStatus_(EntityType::event)),
                                 eventKitAccess(authorizationStatus_(EntityType::reminder))};
}

QCoro::Task<EventKitAuthorization> EventKitSource::requestAccess() {
    // Only copies are used after an await: the source may be gone by then.
    const auto store = reader_.store();
    const auto status = authorizationStatus_;
    const std::weak_ptr<Changes> changes = changes_;
    const auto read = [status] {
        return EventKitAuthorization{eventKitAccess(status(EntityType::event)),
                                     eventKitAccess(status(EntityType::reminder))};
    };
    if (read().calendars == EventKitAccess::notDetermined) {
        QCoro::Task<void> asking = askForAccess(store, EntityType::event);
        co_await std::move(asking);
    }
    // Read again after the first await, since the access may have changed while that question was
    // open. With calendars decided and reminders undecided, this is the only question asked.
    if (read().reminders == EventKitAccess::notDetermined) {
        QCoro::Task<void> asking = askForAccess(store, EntityType::reminder);
        co_await std::move(asking);
    }
    // One notice covers both questions, and it is sent even if a request failed with a logged
    // error.
    if (const auto alive = changes.lock())
        alive->send();
    co_return read();
}

// The awaited result is dropped and the access is read through the status function, so the answer
// follows the same rule as authorization().
QCoro::Task<EventKitAccess> EventKitSource::requestAccess(EntityType to) {
    const auto status = authorizationStatus_;
    const auto store = reader_.store();
    QCoro::Task<platform::calendarstore::AuthorizationStatus> asking = store->requestAccess(to);
    co_await std::move(asking);
    co_return eventKitAccess(status(to));
}

QCoro::Task<EventKitAccess> EventKitSource::requestAccessAgain(EntityType to) {
    const auto status = authorizationStatus_;
    const std::weak_ptr<Changes> changes = changes_;
    const auto store = reader_.store();
    QCoro::Task<platform::calendarstore::AuthorizationStatus> asking =
        store->requestAccessAgain(to);
    co_await std::move(asking);
    // Reached only when the request did not throw, so a failed one announces nothing.
    if (const auto alive = changes.lock())
        alive->send();
    co_return eventKitAccess(status(to));
}

std::shared_ptr<AgendaObservation> EventKitSource::observeChanges(std::function<void()> handler) {
    // The broadcaster's payload is an empty std::monostate, dropped here: a handler learns that
    // something changed, not what.
    return changes_->observe([handler = std::move(handler)](const std::monostate&) { handler(); });
}

// Each worker task is made in a statement of its own before it is awaited, as above.
QCoro::Task<std::vector<CalendarModel>> EventKitSource::calendars() {
    // The copied shared pointer keeps the birthdays alive for this read, even if setBirthdays()
    // replaces them meanwhile.
    auto running = runOnWorkerThread([reader = reader_.snapshot(), birthdays = birthdays_] {
        std::vector<CalendarModel> found = reader.calendars();
        if (birthdays)
            if (auto calendar = birthdays->calendar())
                found.push_back(std::move(*calendar));
        return found;
    });
    auto result = co_await std::move(running);
    co_return result;
}

QCoro::Task<std::vector<EventModel>> EventKitSource::events(Date from, Date to,
                                                            QStringList calendarIds) {
    auto running =
        runOnWorkerThread([reader = reader_.snapshot(), from, to, ids = std::move(calendarIds),
                           birthdays = birthdays_, days = dateProvider_->calendar()] {
            // Birthdays get the same range and ids as the reader and are appended after the
            // store's events, so the joined list is not put in date order here.
            std::vector<EventModel> found = reader.events(from, to, ids);
            if (birthdays)
                for (EventModel& birthday : birthdays->events(from, to, ids, days))
                    found.push_back(std::move(birthday));
            return found;
        });
    auto result = co_await std::move(running);
    co_return result;
}

QCoro::Task<std::vector<EventModel>>
EventKitSource::reminders(Date dueBefore, std::optional<QStringList> calendarIds) {
    // An absent calendarIds is passed on as such, not turned into an empty list, so the reader can
    // tell the two apart. Birthdays take no part.
    auto running =
        runOnWorkerThread([reader = reader_.snapshot(), dueBefore, ids = std::move(calendarIds)] {
            return reader.reminders(dueBefore, ids);
        });
    auto result = co_await std::move(running);
    co_return result;
}

QCoro::Task<std::vector<CalendarModel>> EventKitSource::writableCalendars(EntityType type) {
    auto running = runOnWorkerThread(
        [reader = reader_.snapshot(), type] { return reader.writableCalendars(type); });
    auto result = co_await std::move(running);
    co_return result;
}

QCoro::Task<std::optional<CalendarModel>> EventKitSource::defaultCalendar(EntityType type) {
    auto running = runOnWorkerThread(
        [reader = reader_.snapshot(), type] { return reader.defaultCalendar(type); });
    auto result = co_await std::move(running);
    co_return result;
}

std::optional<CalendarModel> EventKitSource::currentDefaultCalendar(EntityType type) const {
    // Uses reader_ directly on the calling thread, with no snapshot or worker, so the caller waits
    // for as long as the read takes.
    return reader_.defaultCalendar(type);
}

CalendarModel
EventKitSource::calendarModel(const platform::calendarstore::StoreCalendar& calendar) const {
    return reader_.calendarModel(calendar);
}

std::optional<EventModel>
EventKitSource::eventModel(const platform::calendarstore::Event& event) const {
    return reader_.eventModel(event);
}

std::optional<EventModel>
EventKitSource::reminderModel(const platform::calendarstore::Reminder& reminder) const {
    return reader_.reminderModel(reminder);
}

} // namespace orvo::core
