/*
 * Answers requests for the events of chosen calendars in a time range, and names the calendars
 * whose answer is incomplete. Both public entry points go through fetchEvents, which repeats
 * fetchOnce until one pass ends under the account it began with. A pass takes the default calendar
 * from the delta sync when that covers the range. It takes the rest from per-calendar loads over a
 * shared window, or from a direct, cached read when the range reaches outside that window. Other
 * work can change the account, the cache generation and the maps at each co_await, so the code
 * checks or looks them up again afterwards.
 */
#include "RoridoDizi/Microsoft/Source/MicrosoftSource.h"

#include "RoridoDizi/Microsoft/Delta/GraphDeltaSync.h"
#include "RoridoDizi/Microsoft/Graph/GraphCalendarService.h"
#include "RoridoDizi/Microsoft/Graph/GraphClientError.h"
#include "RoridoDizi/Microsoft/Graph/MicrosoftCalendarMapper.h"
#include "RoridoDizi/Microsoft/Source/RequestKeys.h"
#include "platform/async/AsyncConventions.h"
#include "platform/foundation/Calendar.h"

#include <algorithm>
#include <utility>

namespace orvo::core {
namespace {

// An event ending exactly at `from` stays out; one of zero length starting there stays in.
bool overlaps(const EventModel& event, platform::Date from, platform::Date to) {
    // The range is half-open. For 10:00 to 11:00, an event from 9:00 to 10:30 is kept by the end
    // test, while one starting at 11:00 fails the first test.
    return event.start < to && (event.end > from || event.start >= from);
}

// Takes the items by value so that the kept events can be moved out; events already in `into` stay
// ahead of the new ones.
void appendInRange(std::vector<EventModel>& into, std::vector<EventModel> items,
                   platform::Date from, platform::Date to) {
    for (EventModel& event : items) {
        if (overlaps(event, from, to))
            into.push_back(std::move(event));
    }
}

// The mapper may return nothing for an event. Such events are dropped, so the result can be
// shorter than the raw list.
std::vector<EventModel> mapped(const std::vector<GraphEvent>& raw, const CalendarModel& model,
                               const QString& email) {
    std::vector<EventModel> items;
    items.reserve(raw.size());
    for (const GraphEvent& event : raw) {
        if (auto item = MicrosoftCalendarMapper::event(event, model, email))
            items.push_back(std::move(*item));
    }
    return items;
}

// One calendar's read, capped; whether the cap cut it short travels with the events.
QCoro::Task<GraphEventsPage> readCalendarView(std::shared_ptr<GraphCalendarService> service,
                                              QString calendarId, platform::Date from,
                                              platform::Date to) {
    // The parameters are held by value in the coroutine frame, so this read can go on after the
    // load that started it has failed and gone.
    GraphEventsPage page = co_await service->eventsPage(std::move(calendarId), from, to,
                                                        MicrosoftSource::calendarViewCap);
    co_return page;
}

// Every calendar is read at once; the lists are joined in the order of the calendars. The
// first failure (in that order) fails the load; the other reads end on their own.
QCoro::Task<CalendarViewResult> loadCalendarView(std::shared_ptr<GraphCalendarService> service,
                                                 std::vector<GraphCalendar> calendars,
                                                 MicrosoftAccount account, platform::Date from,
                                                 platform::Date to) {
    std::vector<platform::SharedTask<GraphEventsPage>> reads;
    reads.reserve(calendars.size());
    for (const GraphCalendar& calendar : calendars)
        reads.emplace_back(readCalendarView(service, calendar.id, from, to));
    CalendarViewResult result;
    for (std::size_t index = 0; index < calendars.size(); ++index) {
        const GraphEventsPage page = co_await reads[index];
        const CalendarModel model =
            MicrosoftCalendarMapper::calendar(calendars[index], account.email);
        std::vector<EventModel> items = mapped(page.events, model, account.email);
        std::move(items.begin(), items.end(), std::back_inserter(result.items));
        // The events that were read stay in the result even when the cap was hit; the id only
        // marks the list as partial.
        if (page.truncated)
            result.truncated.insert(calendars[index].id);
    }
    co_return result;
}

} // namespace

// Drops the ids of incomplete calendars. A caller that must tell an empty calendar from an unread
// one needs eventsReportingGaps.
QCoro::Task<std::vector<EventModel>> MicrosoftSource::events(platform::Date from, platform::Date to,
                                                             QStringList calendarIds) {
    // Keeps the source alive across the wait: without it, the last owner could let go while the
    // coroutine is suspended and it would resume on a destroyed object.
    auto self = shared_from_this();
    EventsWithGaps answer = co_await fetchEvents(from, to, std::move(calendarIds));
    co_return std::move(answer.events);
}

QCoro::Task<EventsWithGaps> MicrosoftSource::eventsReportingGaps(platform::Date from,
                                                                 platform::Date to,
                                                                 QStringList calendarIds) {
    auto self = shared_from_this();
    EventsWithGaps answer = co_await fetchEvents(from, to, std::move(calendarIds));
    co_return answer;
}

QCoro::Task<EventsWithGaps> MicrosoftSource::fetchEvents(platform::Date from, platform::Date to,
                                                         QStringList calendarIds) {
    auto self = shared_from_this();
    platform::assertMainThread();
    // As a set, an id passed twice counts once and its events are not doubled.
    const QSet<QString> requested(calendarIds.begin(), calendarIds.end());
    // A fetch that finds another account signed in when it resumes starts over for that one.
    for (;;) {
        // Tested on each turn, because the account may have signed out during the previous one.
        // The answer is then empty, with nothing reported missing.
        if (!account_ || requested.isEmpty())
            co_return EventsWithGaps();
        std::optional<EventsWithGaps> answer = co_await fetchOnce(from, to, requested, *account_);
        if (answer)
            co_return std::move(*answer);
    }
}

// Makes one pass for one account. An empty optional means that the account changed during a wait
// and the pass must be repeated; a failure to get the calendar list leaves as an exception.
QCoro::Task<std::optional<EventsWithGaps>> MicrosoftSource::fetchOnce(platform::Date from,
                                                                      platform::Date to,
                                                                      QSet<QString> calendarIds,
                                                                      MicrosoftAccount account) {
    auto self = shared_from_this();
    const std::vector<GraphCalendar> list = co_await graphCalendars();
    if (account_ != account)
        co_return std::nullopt;
    // A requested id that is not in the account's list is passed over: it yields no events and is
    // not reported missing.
    std::vector<GraphCalendar> selection;
    for (const GraphCalendar& calendar : list) {
        if (calendarIds.contains(calendar.id))
            selection.push_back(calendar);
    }

    EventsWithGaps answer;
    const auto primary =
        std::find_if(selection.begin(), selection.end(), [](const GraphCalendar& calendar) {
            return calendar.isDefaultCalendar.value_or(false);
        });
    // This copy keeps the sync object alive during the wait below, even if the field is reset or
    // replaced meanwhile.
    const std::shared_ptr<GraphDeltaSync> delta = deltaSync_;
    if (delta && primary != selection.end() && delta->covers(from, to)) {
        // Copied before the erase, which invalidates the `primary` iterator. Removing the calendar
        // from the selection keeps its events from being read a second time below.
        const GraphCalendar calendar = *primary;
        std::erase_if(selection,
                      [&](const GraphCalendar& other) { return other.id == calendar.id; });
        const CalendarModel model = MicrosoftCalendarMapper::calendar(calendar, account.email);
        std::exception_ptr failure;
        std::vector<GraphEvent> raw;
        try {
            raw = co_await delta->events(account);
        } catch (...) {
            failure = std::current_exception();
        }
        if (account_ != account)
            co_return std::nullopt;
        // The account is compared before the failure is looked at, so an error from a former
        // account is not reported as a gap. The sync is asked without a range, so its events are
        // trimmed here.
        if (failure)
            answer.missing.insert(calendar.id);
        else
            appendInRange(answer.events, mapped(raw, model, account.email), from, to);
    }
    if (selection.empty())
        co_return answer;

    const GraphSyncWindow window = sharedWindow();
    // The whole range must lie inside the window; one that sticks out at either end goes to the
    // direct read below.
    if (window.start <= from && to <= window.end) {
        // The clock tick refresh reloads only calendars noted here, and forgets those not asked
        // for within sharedRequestMemory.
        const platform::Date now = clock_();
        for (const GraphCalendar& calendar : selection)
            sharedLastRequested_[calendar.id] = now;
        // All loads are gathered before the first is awaited, so the calendars load side by side.
        // Each failure then costs only its own calendar.
        std::vector<platform::SharedTask<SharedResult>> loads;
        loads.reserve(selection.size());
        for (const GraphCalendar& calendar : selection)
            loads.push_back(sharedLoad(calendar, account, window));
        std::vector<EventModel> collected;
        for (std::size_t index = 0; index < selection.size(); ++index) {
            std::exception_ptr failure;
            SharedResult result;
            try {
                result = co_await loads[index];
            } catch (...) {
                failure = std::current_exception();
            }
            if (account_ != account)
                co_return std::nullopt;
            if (failure) {
                answer.missing.insert(selection[index].id);
                continue;
            }
            if (!result.truncated) {
                std::move(result.items.begin(), result.items.end(), std::back_inserter(collected));
                continue;
            }
            // The shared load hit its cap, so events in the asked range may be lacking. A narrower
            // read around that range replaces the partial items if it succeeds.
            Complement complement = co_await complementTruncated(
                selection[index], std::move(result.items), account, from, to);
            if (account_ != account)
                co_return std::nullopt;
            std::move(complement.items.begin(), complement.items.end(),
                      std::back_inserter(collected));
            if (!complement.complete)
                answer.missing.insert(selection[index].id);
        }
        // Shared loads span the window and complements span whole days, so both are cut down to
        // the asked range here.
        appendInRange(answer.events, std::move(collected), from, to);
        co_return answer;
    }

    // Unlike the shared path, a failed read with no older result to fall back on ends the whole
    // call with an exception.
    CalendarViewResult view = co_await calendarViewEvents(selection, account, from, to);
    if (account_ != account)
        co_return std::nullopt;
    std::move(view.items.begin(), view.items.end(), std::back_inserter(answer.events));
    // A calendar cut off at the cap is incomplete in this range; the caller is told so.
    answer.missing.unite(view.truncated);
    co_return answer;
}

// Tries a fresh cached result, then a running load with the same key, and only then starts a load
// of its own.
QCoro::Task<CalendarViewResult>
MicrosoftSource::calendarViewEvents(std::vector<GraphCalendar> calendars, MicrosoftAccount account,
                                    platform::Date from, platform::Date to) {
    auto self = shared_from_this();
    platform::assertMainThread();
    QStringList ids;
    for (const GraphCalendar& calendar : calendars)
        ids.append(calendar.id);
    const QString key = RequestKeys::calendarView(from, to, ids);

    if (const auto cached = eventsCache_.find(key);
        cached != eventsCache_.end() &&
        isCurrent(cached->second.account, cached->second.generation) &&
        cached->second.account == account && isFresh(cached->second.date, eventsTTL))
        co_return CalendarViewResult(cached->second.result);

    // Only a load begun for this account under the current generation is joined: one begun
    // before a write or an account switch could hand back what the change made obsolete.
    if (const auto running = eventsTasks_.find(key);
        running != eventsTasks_.end() && running->second.account == account &&
        isCurrent(account, running->second.generation)) {
        // The task is copied out of the map because the load's owner erases the entry when it
        // ends, possibly before this coroutine resumes.
        const auto joined = running->second.task;
        CalendarViewResult shared = co_await joined;
        co_return shared;
    }

    // Read before the request starts, so that storeWindow can tell whether the caches were dropped
    // while it ran.
    const std::int64_t generation = cacheGeneration_;
    const platform::SharedTask<CalendarViewResult> task(
        loadCalendarView(service_, calendars, account, from, to));
    eventsTasks_.insert_or_assign(key, WindowLoad{task, generation, account});
    std::exception_ptr failure;
    CalendarViewResult result;
    try {
        result = co_await task;
    } catch (...) {
        failure = std::current_exception();
    }
    // Erases only its own entry. If the caches were dropped while this load ran, a newer load may
    // have taken the same key, and it must stay joinable.
    if (const auto mine = eventsTasks_.find(key);
        mine != eventsTasks_.end() && mine->second.task == task)
        eventsTasks_.erase(mine);
    // After a failure, a result of any age or generation serves, provided it belongs to the same
    // account.
    if (failure) {
        const auto older = eventsCache_.find(key);
        if (older != eventsCache_.end() && older->second.account == account)
            co_return CalendarViewResult(older->second.result);
        std::rethrow_exception(failure);
    }
    storeWindow(key, result, account, generation);
    co_return result;
}

// A result begun before the caches were dropped, or for another account, goes to its caller
// only: it is never kept to be served as fresh.
void MicrosoftSource::storeWindow(const QString& key, const CalendarViewResult& result,
                                  const MicrosoftAccount& account, std::int64_t generation) {
    if (!isCurrent(account, generation))
        return;
    const platform::Date now = clock_();
    eventsCache_.insert_or_assign(key, CachedWindow{now, result, generation, account});
    // The limit is soft: passing it removes expired entries only, so the map can stay larger while
    // its entries are fresh. Removed entries no longer serve as a fallback after a failure.
    if (eventsCache_.size() <= eventsCacheLimit)
        return;
    std::erase_if(eventsCache_, [&](const auto& entry) {
        return now.secondsSince(entry.second.date) >= eventsTTL;
    });
}

// Reads one calendar again over the days around the range. If that fails or is held off, the
// partial items come back marked incomplete rather than an exception.
QCoro::Task<MicrosoftSource::Complement>
MicrosoftSource::complementTruncated(GraphCalendar calendar, std::vector<EventModel> partial,
                                     MicrosoftAccount account, platform::Date from,
                                     platform::Date to) {
    auto self = shared_from_this();
    const QString id = calendar.id;
    if (const auto backoff = sharedBackoffUntil_.find(id);
        backoff != sharedBackoffUntil_.end() && clock_() < backoff->second)
        co_return Complement{std::move(partial), false};

    // Widening to whole days lets different ranges within one day share a cache key. For May 3
    // 09:00 to May 5 00:00, stepping back a second gives May 4, so the end is May 5 00:00 and no
    // extra day is read. The max keeps an empty range from ending before its start.
    const platform::Calendar days = platform::Calendar::current();
    const platform::Date start = days.startOfDay(from);
    const platform::Date last = std::max(to.addingSeconds(-1), from);
    const platform::Date end =
        days.dateByAdding(platform::CalendarComponent::day, 1, days.startOfDay(last)).value_or(to);

    const std::int64_t generation = cacheGeneration_;
    std::vector<GraphCalendar> single;
    single.push_back(calendar);
    std::exception_ptr failure;
    CalendarViewResult whole;
    try {
        whole = co_await calendarViewEvents(std::move(single), account, start, end);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        // True only for the first success after a failure. Listeners are told once, since earlier
        // answers held partial items.
        if (complementFailed_.remove(id))
            changes_.send();
        // Even whole days can hold more than the cap: such a complement is still partial.
        co_return Complement{std::move(whole.items), whole.truncated.isEmpty()};
    }
    complementFailed_.insert(id);
    // Only throttling starts a pause, and only if the account and generation still hold; after
    // other failures the next call may ask again at once.
    if (isCurrent(account, generation) && isGraphThrottling(failure))
        sharedBackoffUntil_[id] = clock_().addingSeconds(throttleBackoff);
    co_return Complement{std::move(partial), false};
}

} // namespace orvo::core
