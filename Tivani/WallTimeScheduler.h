#pragma once

#include "platform/rx/Scheduler.h"
#include "platform/timers/WallClockTimer.h"

#include <memory>

namespace orvo::app {

// A scheduler whose delays end at a time of day rather than after an elapsed time: time the
// computer spends asleep counts, so "in ten minutes" set before a twenty-minute sleep runs as
// soon as the computer wakes. Every action runs on the main thread, never inside the call that
// scheduled it. Each delayed action has a one-shot wall-clock timer of its own.
//
// The clock must outlive the scheduler. Destroying the scheduler (on the main thread) cancels
// every delayed action it still holds: none of them runs afterwards.
class WallTimeScheduler final : public platform::rx::Scheduler {
public:
    WallTimeScheduler(platform::WallClock& clock, platform::rx::ImmediateSchedulerPtr immediate);
    ~WallTimeScheduler() override;

    WallTimeScheduler(const WallTimeScheduler&) = delete;
    WallTimeScheduler& operator=(const WallTimeScheduler&) = delete;

    // The shared scheduler over the system clock and the main thread.
    static std::shared_ptr<WallTimeScheduler> instance();

    platform::Date now() const override;
    platform::rx::Disposable schedule(platform::rx::Action action) override;
    platform::rx::Disposable scheduleRelative(platform::rx::Duration dueTime, platform::rx::Action action) override;

private:
    struct Timers;

    platform::rx::ImmediateSchedulerPtr immediate_;
    // Shared with the work queued to make each timer, which holds it weakly: work that comes
    // after the scheduler has gone finds nothing and does nothing.
    std::shared_ptr<Timers> timers_;
};

} // namespace orvo::app
