/*
 * Delayed actions become PendingAction objects: the deadline is fixed in the calling thread, while
 * the timer is made, started and cancelled on the main thread. The atomic disposed flag settles
 * the race between firing and disposal: whichever sets it first wins and the other does nothing.
 * Timers keeps a mutex-guarded weak list of these actions so that the destructor can dispose those
 * still alive. Undelayed actions go straight to the immediate scheduler.
 */
#include "Tivani/WallTimeScheduler.h"

#include "platform/async/AsyncConventions.h"
#include "platform/async/RunAfterCurrentWork.h"
#include "platform/rx/MainThreadScheduler.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace orvo::app {

using platform::rx::Action;
using platform::rx::Disposable;

namespace {

// One pending action. Disposal may come from any thread; the timer itself is only touched on
// the main thread, where it was made.
struct PendingAction : platform::rx::Disposer, std::enable_shared_from_this<PendingAction> {
    std::atomic<bool> disposed{false};
    Action action;
    std::unique_ptr<platform::WallClockTimer> timer;

    void fire() {
        if (disposed.exchange(true))
            return;
        auto run = std::move(action);
        action = nullptr;
        // This runs inside the timer's own callback, so the timer goes once that returns.
        platform::runAfterCurrentWork([expired = std::shared_ptr<platform::WallClockTimer>(std::move(timer))] {});
        run();
    }

    void dispose() override {
        if (disposed.exchange(true))
            return;
        if (platform::isMainThread()) {
            release();
            return;
        }
        // The captured shared pointer keeps this object alive until the main thread gets to it,
        // even if the caller drops its Disposable at once.
        platform::runAfterCurrentWork([self = shared_from_this()] { self->release(); });
    }

    // On the main thread, once disposed.
    void release() {
        // The timer is null when disposal comes before the queued work has made it; that work then
        // sees the flag and makes none.
        if (timer)
            timer->cancel();
        timer.reset();
        action = nullptr;
    }
};

} // namespace

struct WallTimeScheduler::Timers {
    explicit Timers(platform::WallClock& wallClock) : clock(wallClock) {}

    void add(const std::shared_ptr<PendingAction>& pending) {
        std::lock_guard lock(mutex);
        // Without this pruning, a long-lived scheduler would collect dead weak pointers for as
        // long as it runs.
        std::erase_if(actions, [](const std::weak_ptr<PendingAction>& action) { return action.expired(); });
        actions.push_back(pending);
    }

    // Returns strong pointers and empties the list, so the destructor can dispose them without
    // holding the lock.
    std::vector<std::shared_ptr<PendingAction>> takeAll() {
        std::vector<std::shared_ptr<PendingAction>> live;
        std::lock_guard lock(mutex);
        for (const auto& action : actions)
            if (auto strong = action.lock())
                live.push_back(std::move(strong));
        actions.clear();
        return live;
    }

    platform::WallClock& clock;
    std::mutex mutex;
    std::vector<std::weak_ptr<PendingAction>> actions;
};

WallTimeScheduler::WallTimeScheduler(platform::WallClock& clock, platform::rx::ImmediateSchedulerPtr immediate)
    : immediate_(std::move(immediate)), timers_(std::make_shared<Timers>(clock)) {}

WallTimeScheduler::~WallTimeScheduler() {
    for (const auto& pending : timers_->takeAll())
        pending->dispose();
}

std::shared_ptr<WallTimeScheduler> WallTimeScheduler::instance() {
    static const auto shared = std::make_shared<WallTimeScheduler>(platform::SystemWallClock::shared(),
                                                                   platform::rx::MainThreadScheduler::instance());
    return shared;
}

platform::Date WallTimeScheduler::now() const {
    return timers_->clock.now();
}

Disposable WallTimeScheduler::schedule(Action action) {
    return immediate_->schedule(std::move(action));
}

Disposable WallTimeScheduler::scheduleRelative(platform::rx::Duration dueTime, Action action) {
    const double seconds = std::chrono::duration<double>(dueTime).count();
    // Taken before the hop to the main thread, so queueing adds no delay: a 600-second action
    // scheduled at 10:00:00 is due at 10:10:00 even if its timer starts at 10:00:02.
    const platform::Date deadline = timers_->clock.now().addingSeconds(seconds);
    auto pending = std::make_shared<PendingAction>();
    pending->action = std::move(action);
    timers_->add(pending);
    // The timer is made and started on the main thread, where it will fire.
    platform::runAfterCurrentWork([weakTimers = std::weak_ptr(timers_), pending, deadline] {
        const auto timers = weakTimers.lock();
        if (!timers || pending->disposed)
            return;
        pending->timer = timers->clock.makeTimer();
        // The action owns the timer and the timer holds this callback, so a strong capture would
        // be a cycle.
        pending->timer->start(deadline, [weak = std::weak_ptr(pending)] {
            if (auto strong = weak.lock())
                strong->fire();
        });
    });
    return Disposable(pending);
}

} // namespace orvo::app
