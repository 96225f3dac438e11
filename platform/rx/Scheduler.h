#pragma once

#include "platform/foundation/Date.h"
#include "platform/rx/Disposable.h"

#include <chrono>
#include <functional>
#include <memory>

namespace orvo::platform::rx {

// Due times and periods. Any std::chrono duration of whole units converts implicitly
// (`300ms`, `1s`, `600us`).
using Duration = std::chrono::nanoseconds;
using Action = std::function<void()>;

// Where work runs, without a notion of time: the immediate and current-thread schedulers, and
// every Scheduler. observeOn, subscribeOn and pipe take one of these.
class ImmediateScheduling {
public:
    virtual ~ImmediateScheduling() = default;

    // Runs the action as soon as this scheduler allows. Unless the scheduler runs actions
    // concurrently, actions scheduled from one thread run one at a time, in the order they were
    // scheduled. Disposing the result before the action has started means it never runs; so
    // does dropping it, since a Disposable ends what it owns.
    virtual Disposable schedule(Action action) = 0;

    // Whether actions may run at the same time as each other and out of the order they were
    // scheduled in, as on a thread pool. Such a scheduler keeps no order of its own: whatever
    // hands it several actions that must keep their order goes through a SerialWorker over it.
    virtual bool runsConcurrently() const { return false; }
};

// A scheduler that keeps time. Every time-based operator (debounce, throttle, interval, timer,
// batch) takes one, so tests drive them on the virtual-time TestScheduler.
//
// To implement one: now(), schedule() and scheduleRelative(); schedulePeriodic() has a default
// built on scheduleRelative(). The contract:
// - Actions due at the same time run in the order they were scheduled.
// - A due time of zero or less runs the action as schedule() would; a scheduler whose actions
//   run on an event loop never runs it inside the call.
// - Disposing a returned Disposable before the action started means the action never runs,
//   and the scheduler lets go of it; disposing a periodic one stops further ticks.
// - Actions must not throw.
// - Actions run one at a time (ours run on the main thread or in virtual time): the periodic
//   default relies on it. A thread pool is only an ImmediateScheduling, for observeOn and
//   subscribeOn.
class Scheduler : public ImmediateScheduling {
public:
    // The scheduler's current time.
    virtual Date now() const = 0;

    virtual Disposable scheduleRelative(Duration dueTime, Action action) = 0;

    // Runs the action after `startAfter`, then every `period` (at least one nanosecond) until
    // the result is disposed. The default reschedules after each tick with scheduleRelative().
    virtual Disposable schedulePeriodic(Duration startAfter, Duration period, Action action);
};

using ImmediateSchedulerPtr = std::shared_ptr<ImmediateScheduling>;
using SchedulerPtr = std::shared_ptr<Scheduler>;

} // namespace orvo::platform::rx
