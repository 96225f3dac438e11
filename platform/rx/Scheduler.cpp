#include "platform/rx/Scheduler.h"

#include "platform/rx/SerialDisposable.h"

#include <utility>

namespace orvo::platform::rx {

namespace {

// One tick schedules the next; the serial disposable always holds the pending one.
struct PeriodicRun : std::enable_shared_from_this<PeriodicRun> {
    PeriodicRun(Scheduler& on, Duration every, Action work)
        : scheduler(on), period(every), action(std::move(work)) {}

    void scheduleAfter(Duration delay) {
        std::weak_ptr<PeriodicRun> weak = weak_from_this();
        pending.set(scheduler.scheduleRelative(delay, [weak] {
            if (auto run = weak.lock())
                run->tick();
        }));
    }

    void tick() {
        // The next tick is set up first, so that disposing from inside the action stops it.
        scheduleAfter(period);
        action();
    }

    Scheduler& scheduler;
    Duration period;
    Action action;
    SerialDisposable pending;
};

} // namespace

Disposable Scheduler::schedulePeriodic(Duration startAfter, Duration period, Action action) {
    // A period of zero would tick forever without time passing.
    const Duration positivePeriod = period > Duration::zero() ? period : Duration(1);
    auto run = std::make_shared<PeriodicRun>(*this, positivePeriod, std::move(action));
    run->scheduleAfter(startAfter);
    return Disposables::create([run] { run->pending.dispose(); });
}

} // namespace orvo::platform::rx
