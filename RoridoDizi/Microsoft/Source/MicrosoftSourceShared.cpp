/*
 * Loads the events of shared calendars one calendar at a time, through the calendar's own delta
 * sync where Graph supports it and through a plain query over the window where it does not.
 * sharedLoad first tries the cache, the back-off and a load already running, and only then starts
 * runSharedLoad, which ends in storeShared or sharedFailure while the source still exists. A load
 * carries the cacheGeneration_ it began under, and the outcome of an older generation is not
 * written to the shared state. Calendars that refuse the delta are remembered, so their later
 * loads go straight to the window query.
 */
#include "RoridoDizi/Microsoft/Source/MicrosoftSource.h"

#include "RoridoDizi/Microsoft/Delta/GraphDeltaSync.h"
#include "RoridoDizi/Microsoft/Delta/GraphDeltaSyncError.h"
#include "RoridoDizi/Microsoft/Graph/GraphCalendarService.h"
#include "RoridoDizi/Microsoft/Graph/GraphClientError.h"
#include "RoridoDizi/Microsoft/Graph/MicrosoftCalendarMapper.h"
#include "RoridoDizi/Microsoft/Source/RequestKeys.h"
#include "platform/async/AsyncConventions.h"
#include "platform/foundation/Calendar.h"

#include <set>
#include <utility>

namespace orvo::core {
namespace {

QCoro::Task<SharedResult> answered(SharedResult result) {
    co_return result;
}

QCoro::Task<SharedResult> refused(std::exception_ptr error) {
    std::rethrow_exception(error);
    // Never reached, but a co_return is what makes this function a coroutine. Without it the error
    // would be thrown at the caller of refused instead of at whoever awaits the task.
    co_return SharedResult();
}

// The type behind an exception_ptr shows only when it is rethrown. The pointer must not be null;
// isDeltaUnsupported checks that before it calls here.
std::optional<int> httpStatus(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const GraphClientError& failure) {
        return failure.status();
    } catch (...) {
        return std::nullopt;
    }
}

bool isDeltaLinkFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const GraphDeltaSyncError&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

GraphSyncWindow MicrosoftSource::sharedWindow() const {
    if (deltaSync_)
        return deltaSync_->window();
    return GraphSyncWindow::around(clock_(), platform::Calendar::current(), 1, 3);
}

// Tells a calendar that cannot be synced by delta from a failure of the moment: a 404 gives true
// and leads to the window query, a 429 or 503 gives false and stays a failure. A null error gives
// false, so lastError() can be passed in unchecked.
bool MicrosoftSource::isDeltaUnsupported(const std::exception_ptr& error) {
    if (!error)
        return false;
    if (isDeltaLinkFailure(error))
        return true;
    const std::optional<int> status = httpStatus(error);
    if (!status)
        return false;
    switch (*status) {
    case 400:
        // Graph asking for a fresh delta is no reason to give the delta up.
        return !GraphDeltaSync::requiresResync(error);
    case 403:
    case 404:
    case 405:
    case 501:
        return true;
    default:
        return false;
    }
}

platform::SharedTask<SharedResult> MicrosoftSource::sharedLoad(const GraphCalendar& calendar,
                                                               const MicrosoftAccount& account,
                                                               const GraphSyncWindow& window) {
    platform::assertMainThread();
    const QString& id = calendar.id;
    const platform::Date now = clock_();
    const auto entry = sharedCache_.find(id);
    // Kept apart from the freshness test because a back-off also accepts an entry that is too old
    // or whose calendar changed, but not one loaded for another window.
    const bool sameWindow = entry != sharedCache_.end() && entry->second.window == window;
    if (sameWindow && entry->second.calendar == calendar &&
        now.secondsSince(entry->second.fetchedAt) < eventsTTL)
        return platform::SharedTask<SharedResult>(
            answered({entry->second.items, entry->second.truncated}));

    // While the back-off lasts no new request is sent. Callers get the stale entry, or a 429 of
    // our own making when there is none for this window.
    if (const auto backoff = sharedBackoffUntil_.find(id);
        backoff != sharedBackoffUntil_.end() && now < backoff->second) {
        if (sameWindow)
            return platform::SharedTask<SharedResult>(
                answered({entry->second.items, entry->second.truncated}));
        return platform::SharedTask<SharedResult>(refused(
            std::make_exception_ptr(GraphClientError::http(429, std::nullopt, std::nullopt))));
    }

    // Callers that ask for the same calendar and window while a load runs share its task, so Graph
    // is asked once.
    const QString key = RequestKeys::shared(id, window);
    if (const auto running = sharedTasks_.find(key); running != sharedTasks_.end())
        return running->second;

    const CalendarModel model = MicrosoftCalendarMapper::calendar(calendar, account.email);
    const platform::SharedTask<SharedResult> task(runSharedLoad(
        weak_from_this(), service_, calendar, model, account, window, key, cacheGeneration_));
    sharedTasks_.insert_or_assign(key, task);
    return task;
}

// Holds the source weakly: a load may outlive it, and then still answers its callers.
QCoro::Task<SharedResult> MicrosoftSource::runSharedLoad(
    std::weak_ptr<MicrosoftSource> weak, std::shared_ptr<GraphCalendarService> service,
    GraphCalendar calendar, CalendarModel model, MicrosoftAccount account, GraphSyncWindow window,
    QString key, std::int64_t generation) {
    const QString id = calendar.id;
    std::shared_ptr<GraphDeltaSync> delta;
    // The strong pointer lives for this statement only, so awaiting the delta below does not keep
    // the source alive.
    if (const auto self = weak.lock())
        delta = self->secondaryDelta(id);

    std::exception_ptr failure;
    std::vector<GraphEvent> raw;
    bool truncated = false;
    bool windowed = !delta;
    if (delta) {
        try {
            raw = co_await delta->events(account);
            // The delta can return events and still have recorded an error. If that error means
            // the delta is unsupported, its events are thrown away and the window query answers
            // instead.
            if (isDeltaUnsupported(delta->lastError()))
                windowed = true;
        } catch (...) {
            failure = std::current_exception();
            windowed = isDeltaUnsupported(failure);
            // Cleared so that the outcome of the window query alone decides whether the load
            // failed.
            if (windowed)
                failure = nullptr;
        }
        if (windowed) {
            raw.clear();
            // The mark is set only if the account and generation are still those the load began
            // with; otherwise it would stick to a state it was not observed in.
            if (const auto self = weak.lock(); self && self->isCurrent(account, generation))
                self->markDeltaUnsupported(id);
        }
    }
    if (windowed) {
        const auto self = weak.lock();
        const qsizetype limit = self ? self->windowLimit_ : sharedWindowLimit;
        try {
            GraphEventsPage page =
                co_await service->eventsPage(id, window.start, window.end, limit);
            raw = std::move(page.events);
            truncated = page.truncated;
        } catch (...) {
            failure = std::current_exception();
        }
    }

    const auto self = weak.lock();
    if (failure) {
        if (!self)
            std::rethrow_exception(failure);
        SharedResult fallback = self->sharedFailure(failure, id, window, key, generation);
        co_return fallback;
    }
    std::vector<EventModel> items;
    items.reserve(raw.size());
    for (const GraphEvent& event : raw) {
        // Events for which the mapper gives no value are left out of the items but stay in raw.
        if (auto item = MicrosoftCalendarMapper::event(event, model, account.email))
            items.push_back(std::move(*item));
    }
    // raw can be moved now that the items are built from it, while items is copied because the
    // callers still need it. The clock is read here, so eventsTTL counts from the end of the load.
    if (self) {
        self->storeShared(
            SharedEntry{window, calendar, self->clock_(), std::move(raw), items, truncated}, key,
            generation);
    }
    co_return SharedResult{std::move(items), truncated};
}

// Marks and back-offs are left alone once the caches were dropped since the load began:
// they would land on a state (another account's, perhaps) that the load knew nothing of.
SharedResult MicrosoftSource::sharedFailure(const std::exception_ptr& error,
                                            const QString& calendarId,
                                            const GraphSyncWindow& window, const QString& key,
                                            std::int64_t generation) {
    const bool current = generation == cacheGeneration_;
    if (current) {
        // The failed task must leave the map, or later calls with this key would be handed the
        // same failure instead of starting a new load.
        if (const auto running = sharedTasks_.find(key); running != sharedTasks_.end())
            sharedTasks_.erase(running);
        if (isGraphThrottling(error))
            sharedBackoffUntil_[calendarId] = clock_().addingSeconds(throttleBackoff);
    }
    if (const auto entry = sharedCache_.find(calendarId);
        entry != sharedCache_.end() && entry->second.window == window)
        return SharedResult{entry->second.items, entry->second.truncated};
    // Remembers that callers were left without events, so that the next successful load announces
    // itself even though it has no earlier entry to differ from.
    if (current)
        sharedFailedWithoutCache_.insert(calendarId);
    std::rethrow_exception(error);
}

void MicrosoftSource::storeShared(SharedEntry entry, const QString& key, std::int64_t generation) {
    if (generation != cacheGeneration_)
        return;
    sharedTasks_.erase(key);
    // Copied before the entry is moved into the cache, since the id is still needed afterwards.
    const QString id = entry.calendar.id;
    sharedBackoffUntil_.erase(id);
    std::optional<SharedEntry> previous;
    if (const auto found = sharedCache_.find(id); found != sharedCache_.end())
        previous = std::move(found->second);
    // A first load has no previous entry and does not count as a change. Comparing raw rather than
    // items means a difference in what Graph sent is enough.
    const bool changed =
        previous && (previous->window != entry.window || previous->raw != entry.raw);
    sharedCache_.insert_or_assign(id, std::move(entry));
    // remove has to stand first: behind a true changed it would be skipped, and the mark left over
    // would cause a needless signal after a later load.
    if (sharedFailedWithoutCache_.remove(id) || changed)
        changes_.send();
}

// Null sends the load to the window query. Otherwise a calendar keeps one delta sync across loads,
// made on first use.
std::shared_ptr<GraphDeltaSync> MicrosoftSource::secondaryDelta(const QString& calendarId) {
    if (!deltaSync_ || secondaryDeltaUnsupported_.contains(calendarId))
        return nullptr;
    if (const auto found = secondaryDeltas_.find(calendarId); found != secondaryDeltas_.end())
        return found->second;
    auto delta = deltaSync_->makeSecondary(calendarId);
    // A shared calendar's changes reach the agenda through storeShared alone.
    delta->onChange = nullptr;
    secondaryDeltas_.insert_or_assign(calendarId, delta);
    return delta;
}

void MicrosoftSource::markDeltaUnsupported(const QString& calendarId) {
    secondaryDeltaUnsupported_.insert(calendarId);
    if (const auto found = secondaryDeltas_.find(calendarId); found != secondaryDeltas_.end()) {
        // This copy keeps the delta alive after its map entry is erased, so reset can still be
        // called on it.
        const auto delta = found->second;
        secondaryDeltas_.erase(found);
        delta->reset();
    }
}

void MicrosoftSource::pruneSecondaryDeltas(const QSet<QString>& keeping) {
    for (auto it = secondaryDeltas_.begin(); it != secondaryDeltas_.end();) {
        if (keeping.contains(it->first)) {
            ++it;
            continue;
        }
        const auto delta = it->second;
        it = secondaryDeltas_.erase(it);
        delta->reset();
    }
    for (auto it = secondaryDeltaUnsupported_.begin(); it != secondaryDeltaUnsupported_.end();) {
        if (keeping.contains(*it))
            ++it;
        else
            it = secondaryDeltaUnsupported_.erase(it);
    }
    if (deltaSync_)
        deltaSync_->clearSecondaryFiles(std::set<QString>(keeping.begin(), keeping.end()));
}

void MicrosoftSource::resetSecondaryDeltas() {
    // The map is emptied before the first reset, so whatever a reset sets off already finds no
    // secondary deltas. Clearing the marks below lets every calendar try the delta again.
    const auto deltas = std::exchange(secondaryDeltas_, {});
    for (const auto& [id, delta] : deltas)
        delta->reset();
    secondaryDeltaUnsupported_.clear();
}

} // namespace orvo::core
