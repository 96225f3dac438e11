// The live calendar service's reads: calendars, default calendars, events with and without
// their gaps, and the Microsoft side's synchronous answers.
#include "Tivani/CalendarService/AgendaStoreCalendarService.h"

#include "Tivani/CalendarService/CalendarServiceLog.h"
#include "Tivani/CalendarService/LocalCalendarBackend.h"
#include "Tivani/CalendarService/MicrosoftSourceProviding.h"
#include "Tivani/CalendarService/UnexpectedError.h"

#include "RoridoDizi/Microsoft/Graph/MicrosoftIds.h"
#include "RoridoDizi/Store/AgendaStore.h"

#include <algorithm>
#include <exception>

namespace orvo::app {

namespace rx = platform::rx;
using core::CalendarModel;
using core::EventModel;

namespace {

// A Microsoft failure never fails a read; the local calendar store's does.
void rethrowLocalFailure(const core::SourceFailures& failures) {
    // Looks up the local store's entry alone, so a map that holds just a Microsoft failure passes
    // and the caller goes on with what was read. The stored exception is rethrown as it is, which
    // lets the stream fail with the store's own error.
    if (const auto local = failures.find(core::CalendarSourceKind::eventKit);
        local != failures.end())
        std::rethrow_exception(local->second);
}

// Keeps the order and any duplicates of the application ids; an empty list gives an empty result.
std::vector<core::CalendarID> calendarIDs(const QStringList& appIds) {
    std::vector<core::CalendarID> ids;
    ids.reserve(static_cast<std::size_t>(appIds.size()));
    for (const QString& appId : appIds)
        ids.push_back(core::CalendarID::fromAppId(appId));
    return ids;
}

// The pointer is taken by value because a coroutine copies its parameters into its frame. A
// reference could dangle once the read is suspended and the caller's copy is gone.
QCoro::Task<std::vector<CalendarModel>> readCalendars(std::shared_ptr<core::AgendaStore> store) {
    core::AgendaCalendars read = co_await store->calendars();
    // Must come before the result is handed out: a partial list without the local calendars would
    // otherwise look complete.
    rethrowLocalFailure(read.failures);
    co_return std::move(read.calendars);
}

// A failed calendar request counts as no calendars of the account.
QCoro::Task<std::vector<CalendarModel>>
writableMicrosoftCalendars(std::shared_ptr<MicrosoftSourceProviding> microsoft) {
    std::vector<CalendarModel> calendars;
    try {
        // When the await throws, the assignment never happens and the list stays empty, so the
        // filter below has nothing to do. Exceptions that are not an `Error` still reach the
        // caller.
        calendars = co_await microsoft->calendars();
    } catch (const Error& error) {
        qCInfo(calendarServiceLog)
            << "No Microsoft calendars for something new:" << error.message();
    }
    std::erase_if(calendars, [](const CalendarModel& calendar) {
        return !calendar.allowsContentModifications;
    });
    co_return calendars;
}

// Local calendars come first in the result and Microsoft ones after them. A failure of the local
// backend is not caught and ends the whole read, while the Microsoft helper turns an `Error` into
// an empty list. An empty result is thrown as an error, so a subscriber that gets a list can rely
// on at least one entry.
QCoro::Task<std::vector<CalendarModel>>
readWritableCalendars(std::shared_ptr<LocalCalendarBackend> local,
                      std::shared_ptr<MicrosoftSourceProviding> microsoft,
                      CalendarEntityType kind) {
    std::vector<CalendarModel> calendars;
    if (local)
        calendars = co_await local->writableCalendars(kind);
    // Reminders are answered from the local backend alone; returning here keeps Microsoft
    // calendars out of the list and saves the request.
    if (kind == CalendarEntityType::reminder) {
        if (calendars.empty())
            throw UnexpectedError(QStringLiteral("No reminders calendar with write access"));
        co_return calendars;
    }
    if (microsoft) {
        std::vector<CalendarModel> remote = co_await writableMicrosoftCalendars(microsoft);
        calendars.insert(calendars.end(), std::make_move_iterator(remote.begin()),
                         std::make_move_iterator(remote.end()));
    }
    if (calendars.empty())
        throw UnexpectedError(QStringLiteral("No events calendar with write access"));
    co_return calendars;
}

// Both event readers go through here, so neither can return events after the local store has
// failed. Microsoft failures stay in the result for the reader that reports gaps.
QCoro::Task<core::AgendaFetch> fetchEvents(std::shared_ptr<core::AgendaStore> store,
                                           platform::Date from, platform::Date to,
                                           std::vector<core::CalendarID> calendars) {
    core::AgendaFetch fetch = co_await store->events(from, to, std::move(calendars));
    rethrowLocalFailure(fetch.failures);
    co_return fetch;
}

QCoro::Task<std::vector<EventModel>> readEvents(std::shared_ptr<core::AgendaStore> store,
                                                platform::Date from, platform::Date to,
                                                std::vector<core::CalendarID> calendars) {
    core::AgendaFetch fetch =
        co_await fetchEvents(std::move(store), from, to, std::move(calendars));
    // The events are a member of a local object, which is not moved implicitly, so without the
    // explicit move the vector would be copied.
    co_return std::move(fetch.events);
}

// Missing: the requested calendars of a source that failed, and those the store knows to be
// incomplete.
QCoro::Task<EventsReport> readEventsReportingGaps(std::shared_ptr<core::AgendaStore> store,
                                                  platform::Date from, platform::Date to,
                                                  std::vector<core::CalendarID> calendars) {
    // The ids are copied into the call, not moved as in `readEvents`, because the loop below still
    // needs them.
    core::AgendaFetch fetch = co_await fetchEvents(std::move(store), from, to, calendars);
    EventsReport report{std::move(fetch.events), {}};
    // If two Microsoft calendars and one local calendar are requested and the Microsoft source
    // fails, the two are reported and the local one is not. A local failure never gets this far,
    // since it was already thrown.
    for (const core::CalendarID& calendar : calendars) {
        if (fetch.failures.contains(calendar.source))
            report.missing.insert(calendar.appId());
    }
    // These are added even when their source did not fail as a whole.
    for (const core::CalendarID& calendar : fetch.incomplete)
        report.missing.insert(calendar.appId());
    co_return report;
}

} // namespace

rx::Single<std::vector<CalendarModel>> AgendaStoreCalendarService::calendars() {
    return single<std::vector<CalendarModel>>([store = store_] { return readCalendars(store); });
}

rx::Single<std::vector<CalendarModel>>
AgendaStoreCalendarService::calendars(CalendarEntityType forNew) {
    // Both collaborators are copied when the stream is made, and either may be null; the coroutine
    // checks each before using it.
    return single<std::vector<CalendarModel>>([local = local_, microsoft = microsoft_, forNew] {
        return readWritableCalendars(local, microsoft, forNew);
    });
}

// With a Microsoft account whose default calendar is known, new events go there.
std::optional<CalendarModel>
AgendaStoreCalendarService::defaultCalendar(CalendarEntityType forNew) const {
    // Reminders skip the snapshot, so a Microsoft default is never offered for them. With neither
    // a Microsoft default nor a local backend the answer is empty.
    if (forNew == CalendarEntityType::event) {
        if (auto microsoftDefault = snapshot().defaultCalendar)
            return microsoftDefault;
    }
    return local_ ? local_->currentDefaultCalendar(forNew) : std::nullopt;
}

rx::Single<std::vector<EventModel>>
AgendaStoreCalendarService::events(platform::Date from, platform::Date to, QStringList calendars) {
    // The ids are converted once, when the method is called. The lambda is not mutable, so a call
    // copies them and leaves the full list for the next subscription.
    return single<std::vector<EventModel>>(
        [store = store_, from, to, ids = calendarIDs(calendars)] {
            return readEvents(store, from, to, ids);
        });
}

rx::Single<EventsReport> AgendaStoreCalendarService::eventsReportingGaps(platform::Date from,
                                                                         platform::Date to,
                                                                         QStringList calendars) {
    return single<EventsReport>([store = store_, from, to, ids = calendarIDs(calendars)] {
        return readEventsReportingGaps(store, from, to, ids);
    });
}

// A Teams meeting can go with any event through the signed-in account; a Microsoft calendar
// may refuse it, when it is known.
bool AgendaStoreCalendarService::supportsTeams(const QString& calendarId) const {
    // One copy serves both checks, so the account and the calendar list belong to the same moment
    // even if the state changes meanwhile.
    CalendarServiceSnapshot copy = snapshot();
    if (!copy.account)
        return false;
    const auto graphId = core::MicrosoftIds::unwrap(calendarId);
    if (!graphId)
        return true;
    const auto found =
        std::find_if(copy.calendars.begin(), copy.calendars.end(),
                     [&](const core::GraphCalendar& calendar) { return calendar.id == *graphId; });
    // The end check must come first, as the iterator cannot be read there. With an empty list a
    // Microsoft id gives true; a listed calendar answers for itself.
    return found == copy.calendars.end() || found->supportsTeams();
}

bool AgendaStoreCalendarService::supportsAttendees(const QString& calendarId) const {
    // Unlike Teams meetings, attendees need a Microsoft calendar: a local id gives false even
    // while an account is signed in.
    if (!core::MicrosoftIds::isMicrosoft(calendarId))
        return false;
    return microsoftAccount().has_value();
}

} // namespace orvo::app
