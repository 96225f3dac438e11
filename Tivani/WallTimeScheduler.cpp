#include "Tivani/WallTimeScheduler.h"

#include "platform/async/RunAfterCurrentWork.h"
#include "platform/rx/MainThreadScheduler.h"

#include <atomic>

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
        run();
        // This runs inside the timer's own callback, so the timer goes once that returns.
        platform::runAfterCurrentWork([expired = std::shared_ptr<platform::WallClockTimer>(std::move(timer))] {});
    }

    void dispose() override {
        if (disposed.exchange(true))
            return;
        platform::runAfterCurrentWork([self = shared_from_this()] {
            if (self->timer)
                self->timer->cancel();
            self->timer.reset();
            self->action = nullptr;
        });
    }
};

} // namespace

WallTimeScheduler::WallTimeScheduler(platform::WallClock& clock, platform::rx::ImmediateSchedulerPtr immediate)
    : clock_(clock), immediate_(std::move(immediate)) {}

std::shared_ptr<WallTimeScheduler> WallTimeScheduler::instance() {
    static const auto shared = std::make_shared<WallTimeScheduler>(platform::SystemWallClock::shared(),
                                                                   platform::rx::MainThreadScheduler::instance());
    return shared;
}

platform::Date WallTimeScheduler::now() const {
    return clock_.now();
}

Disposable WallTimeScheduler::schedule(Action action) {
    return immediate_->schedule(std::move(action));
}

Disposable WallTimeScheduler::scheduleRelative(platform::rx::Duration dueTime, Action action) {
    const double seconds = std::chrono::duration<double>(dueTime).count();
    const platform::Date deadline = clock_.now().addingSeconds(seconds);
    auto pending = std::make_shared<PendingAction>();
    pending->action = std::move(action);
    // The timer is made and started on the main thread, where it will fire.
    platform::runAfterCurrentWork([this, pending, deadline] {
        if (pending->disposed)
            return;
        pending->timer = clock_.makeTimer();
        pending->timer->start(deadline, [weak = std::weak_ptr(pending)] {
            if (auto strong = weak.lock())
                strong->fire();
        });
    });
    return Disposable(pending);
}

} // namespace orvo::app
