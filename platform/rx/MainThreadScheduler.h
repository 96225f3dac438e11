#pragma once

#include "platform/rx/Scheduler.h"

#include <memory>

namespace orvo::platform::rx {

// Runs actions on the main thread's Qt event loop. schedule() always queues, even when
// called on the main thread, so an action never runs inside the call; delays use monotonic
// Qt timers of millisecond precision (a shorter positive delay waits one millisecond), so
// time the computer spends asleep does not count. Callable from any thread: work scheduled
// elsewhere is handed to the main thread. now() is the system clock.
class MainThreadScheduler final : public Scheduler {
public:
    static std::shared_ptr<MainThreadScheduler> instance();

    Date now() const override;
    Disposable schedule(Action action) override;
    Disposable scheduleRelative(Duration dueTime, Action action) override;
    Disposable schedulePeriodic(Duration startAfter, Duration period, Action action) override;
};

} // namespace orvo::platform::rx
