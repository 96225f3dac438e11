#include "RoridoDizi/Microsoft/Source/MicrosoftSource.h"

#include "RoridoDizi/Microsoft/Delta/GraphDeltaSync.h"
#include "platform/async/AsyncConventions.h"
#include "platform/async/RunAfterCurrentWork.h"

#include <utility>

namespace orvo::core {

void MicrosoftSource::refreshOnClockTick() {
    platform::assertMainThread();
    // A tick that finds the previous refresh running is skipped, not queued.
    if (clockTickTask_ || !account_)
        return;
    const std::uint64_t serial = ++clockTickSerial_;
    clockTickTask_.emplace(runClockTick(weak_from_this(), serial));
}

// Starts after the current work, so that the task is in its field before it can end; holds
// the source strongly only once it runs.
QCoro::Task<void> MicrosoftSource::runClockTick(std::weak_ptr<MicrosoftSource> weak,
                                                std::uint64_t serial) {
    co_await platform::afterCurrentWork();
    const auto self = weak.lock();
    if (!self)
        co_return;
    co_await self->performClockTickRefresh();
    if (self->clockTickSerial_ == serial)
        self->clockTickTask_.reset();
}

// Every failure inside is dropped: the next tick tries again. Each request has its transfer
// time-out, so a refresh always ends and never blocks the ticks after it.
QCoro::Task<void> MicrosoftSource::performClockTickRefresh() {
    auto self = shared_from_this();
    if (!account_)
        co_return;
    const MicrosoftAccount account = *account_;
    std::vector<GraphCalendar> list;
    try {
        list = co_await graphCalendars();
    } catch (...) {
        co_return;
    }
    // Another account's calendars are not refreshed under this one's name.
    if (account_ != account)
        co_return;

    if (const auto delta = deltaSync_; delta && delta->hasState()) {
        try {
            // Its changes reach the agenda through its own change callback.
            const std::vector<GraphEvent> ignored = co_await delta->events(account);
        } catch (...) {
        }
        if (account_ != account)
            co_return;
    }

    const GraphSyncWindow window = sharedWindow();
    const platform::Date now = clock_();
    std::erase_if(sharedLastRequested_, [&](const auto& entry) {
        if (now.secondsSince(entry.second) <= sharedRequestMemory)
            return false;
        sharedCache_.erase(entry.first);
        sharedFailedWithoutCache_.remove(entry.first);
        return true;
    });
    const QSet<QString> disabled = disabledCalendarIds();
    std::vector<platform::SharedTask<SharedResult>> loads;
    for (const GraphCalendar& calendar : list) {
        if (sharedLastRequested_.contains(calendar.id) && !disabled.contains(calendar.id))
            loads.push_back(sharedLoad(calendar, account, window));
    }
    for (const auto& load : loads) {
        try {
            const SharedResult ignored = co_await load;
        } catch (...) {
        }
    }
}

} // namespace orvo::core
