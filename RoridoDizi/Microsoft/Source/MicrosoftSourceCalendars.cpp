#include "RoridoDizi/Microsoft/Source/MicrosoftSource.h"

#include "RoridoDizi/Microsoft/Graph/GraphCalendarService.h"
#include "RoridoDizi/Microsoft/Graph/MicrosoftCalendarMapper.h"
#include "platform/async/AsyncConventions.h"

#include <algorithm>

namespace orvo::core {

QCoro::Task<std::vector<GraphCalendar>> MicrosoftSource::graphCalendars() {
    auto self = shared_from_this();
    platform::assertMainThread();
    // Each turn serves the account signed in at its start; a list that arrives for an account
    // that is gone is neither kept nor handed on, and the current account is asked instead.
    for (;;) {
        if (!account_)
            co_return std::vector<GraphCalendar>();
        const MicrosoftAccount account = *account_;
        if (calendarsCache_ && calendarsCache_->account == account &&
            isFresh(calendarsCache_->date, calendarsTTL))
            co_return std::vector<GraphCalendar>(calendarsCache_->items);

        // A request begun before the caches were dropped is not joined: it may predate a
        // change the caller must see.
        if (calendarsTask_ && isCurrent(calendarsTask_->account, calendarsTask_->generation)) {
            const auto joined = calendarsTask_->task;
            std::exception_ptr failure;
            std::vector<GraphCalendar> list;
            try {
                list = co_await joined;
            } catch (...) {
                failure = std::current_exception();
            }
            if (account_ != account)
                continue;
            if (failure)
                co_return calendarListFallback(failure);
            co_return list;
        }

        const std::int64_t generation = cacheGeneration_;
        const platform::SharedTask<std::vector<GraphCalendar>> task(service_->calendars());
        calendarsTask_ = CalendarsLoad{task, generation, account};
        std::exception_ptr failure;
        std::vector<GraphCalendar> list;
        try {
            list = co_await task;
        } catch (...) {
            failure = std::current_exception();
        }
        if (calendarsTask_ && calendarsTask_->task == task)
            calendarsTask_.reset();
        if (account_ != account)
            continue;
        if (failure)
            co_return calendarListFallback(failure);
        // A list asked for before an invalidation answers its caller but is not kept, so
        // that the next caller asks again.
        if (generation == cacheGeneration_)
            adoptCalendarList(list);
        co_return list;
    }
}

void MicrosoftSource::adoptCalendarList(const std::vector<GraphCalendar>& list) {
    const std::optional<std::vector<GraphCalendar>> previous = lastCalendarList_;
    const bool wasUnavailable = isCalendarListUnavailable_;
    lastCalendarList_ = list;
    isCalendarListUnavailable_ = false;
    calendarsCache_ = CalendarsCache{clock_(), list, *account_};
    QSet<QString> ids;
    for (const GraphCalendar& calendar : list)
        ids.insert(calendar.id);
    pruneSecondaryDeltas(ids);
    updateSnapshot(std::nullopt, list);
    // The first list after a start or an account change goes to its caller directly.
    if (wasUnavailable || (previous && *previous != list))
        changes_.send();
}

std::vector<GraphCalendar> MicrosoftSource::calendarListFallback(const std::exception_ptr& error) {
    if (calendarsCache_)
        return calendarsCache_->items;
    if (lastCalendarList_)
        return *lastCalendarList_;
    isCalendarListUnavailable_ = true;
    std::rethrow_exception(error);
}

QCoro::Task<std::vector<CalendarModel>> MicrosoftSource::calendars() {
    auto self = shared_from_this();
    platform::assertMainThread();
    if (!account_)
        co_return std::vector<CalendarModel>();
    const std::vector<GraphCalendar> list = co_await graphCalendars();
    // The list belongs to the account signed in now: graphCalendars asked again otherwise.
    std::vector<CalendarModel> models;
    if (!account_)
        co_return models;
    models.reserve(list.size());
    for (const GraphCalendar& calendar : list)
        models.push_back(MicrosoftCalendarMapper::calendar(calendar, account_->email));
    co_return models;
}

std::optional<GraphCalendar> MicrosoftSource::cachedGraphCalendar(const QString& id) const {
    const auto found =
        std::find_if(calendarsSnapshot_.begin(), calendarsSnapshot_.end(),
                     [&id](const GraphCalendar& calendar) { return calendar.id == id; });
    if (found == calendarsSnapshot_.end())
        return std::nullopt;
    return *found;
}

std::optional<QString> MicrosoftSource::defaultCalendarId() const {
    for (const GraphCalendar& calendar : calendarsSnapshot_) {
        if (calendar.isDefaultCalendar.value_or(false))
            return calendar.id;
    }
    for (const GraphCalendar& calendar : calendarsSnapshot_) {
        if (calendar.canEdit.value_or(true))
            return calendar.id;
    }
    return std::nullopt;
}

std::optional<GraphCalendar> MicrosoftSource::cachedDefaultCalendar() const {
    const std::optional<QString> id = defaultCalendarId();
    if (!id)
        return std::nullopt;
    return cachedGraphCalendar(*id);
}

} // namespace orvo::core
