#pragma once

#include "platform/rx/Scheduler.h"
#include "platform/timers/WallClockTimer.h"

#include <memory>

namespace orvo::app {

// A scheduler whose delays end at a time of day rather than after an elapsed time: time the
// computer spends asleep counts, so "in ten minutes" set before a twenty-minute sleep runs as
// soon as the computer wakes. Every action runs on the main thread, never inside the call that
// scheduled it. Each delayed action has a one-shot wall-clock timer of its own.
class WallTimeScheduler final : public platform::rx::Scheduler {
public:
    WallTimeScheduler(platform::WallClock& clock, platform::rx::ImmediateSchedulerPtr immediate);

    // The shared scheduler over the system clock and the main thread.
    static std::shared_ptr<WallTimeScheduler> instance();

    platform::Date now() const override;
    platform::rx::Disposable schedule(platform::rx::Action action) override;
    platform::rx::Disposable scheduleRelative(platform::rx::Duration dueTime, platform::rx::Action action) override;

private:
    platform::WallClock& clock_;
    platform::rx::ImmediateSchedulerPtr immediate_;
};

} // namespace orvo::app
