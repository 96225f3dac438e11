/*
 * Wraps each action in a MainThreadWork that the event loop or a QTimer runs and the returned
 * Disposable cancels. Work without a delay goes through runAfterCurrentWork; delayed and periodic
 * work starts a timer on the main thread, queueing that step when called from elsewhere. A mutex
 * covers the work's action, timer pointer and cancelled flag, and is released before the action
 * runs, so an action may cancel itself.
 */
#include "platform/rx/MainThreadScheduler.h"

#include "platform/async/AsyncConventions.h"
#include "platform/async/RunAfterCurrentWork.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

namespace orvo::platform::rx {

namespace {

using Milliseconds = std::chrono::milliseconds;

// Qt timers count whole milliseconds; rounding up means a timer never fires early.
Milliseconds timerInterval(Duration duration) {
    // For example, 1500 microseconds become 2 ms, and a negative duration becomes 0.
    return std::max(std::chrono::ceil<Milliseconds>(duration), Milliseconds(0));
}

// One scheduled action. Disposal may come from any thread; the timer lives on the main
// thread and is only touched there.
class MainThreadWork : public std::enable_shared_from_this<MainThreadWork> {
public:
    explicit MainThreadWork(Action action) : action_(std::move(action)) {}

    // Runs the action once, unless cancelled.
    void runOnce() {
        Action action;
        {
            std::lock_guard lock(mutex_);
            if (cancelled_)
                return;
            action = std::move(action_);
            action_ = nullptr;
        }
        if (action)
            action();
    }

    // Runs the action each time, until cancelled.
    void runAgain() {
        Action action;
        {
            std::lock_guard lock(mutex_);
            if (cancelled_)
                return;
            // A copy, so a cancel() made from inside the action clears the member without
            // destroying the closure that is running.
            action = action_;
        }
        if (action)
            action();
    }

    // On the main thread: a timer that fires once after `delay`, or, with a period, first
    // after `delay` and then every `period`.
    void startTimer(Milliseconds delay, std::optional<Milliseconds> period) {
        // Held until the timer has started, so a cancel() from another thread either comes first
        // and no timer is made, or finds timer_ set and can delete it.
        std::lock_guard lock(mutex_);
        if (cancelled_)
            return;
        auto* timer = new QTimer(QCoreApplication::instance());
        timer->setTimerType(Qt::PreciseTimer);
        timer->setSingleShot(!period);
        // The timer does not keep the work alive; once the last owner is gone, the next timeout
        // deletes the timer.
        std::weak_ptr<MainThreadWork> weak = weak_from_this();
        QObject::connect(timer, &QTimer::timeout, timer, [weak, timer, period] {
            auto work = weak.lock();
            if (!work) {
                timer->deleteLater();
                return;
            }
            if (!period) {
                // Released first, so a cancel() inside the action finds no timer left to delete.
                work->releaseTimer();
                work->runOnce();
                return;
            }
            // With a delay of 250 ms and a period of 1000 ms, the first timeout finds 250 and
            // switches to 1000; later ones leave the running timer alone.
            if (timer->intervalAsDuration() != *period)
                timer->setInterval(*period);
            work->runAgain();
        });
        timer_ = timer;
        timer->start(delay);
    }

    void cancel() {
        // Outlives the locked block, so the action's captures are destroyed after the mutex is
        // released.
        Action released;
        QTimer* timer = nullptr;
        {
            std::lock_guard lock(mutex_);
            cancelled_ = true;
            released = std::move(action_);
            action_ = nullptr;
            timer = timer_;
            timer_ = nullptr;
        }
        if (!timer)
            return;
        // Never deleted at once: the cancellation may come from the timer's own timeout.
        if (isMainThread())
            timer->stop();
        // From another thread the timer is not stopped, since a QTimer may only be stopped in its
        // own thread; a timeout before the deletion finds cancelled_ set and runs nothing.
        timer->deleteLater();
    }

private:
    void releaseTimer() {
        QTimer* timer = nullptr;
        {
            std::lock_guard lock(mutex_);
            timer = timer_;
            timer_ = nullptr;
        }
        if (timer)
            timer->deleteLater();
    }

    std::mutex mutex_;
    Action action_;
    QTimer* timer_ = nullptr;
    bool cancelled_ = false;
};

Disposable cancelling(const std::shared_ptr<MainThreadWork>& work) {
    return Disposables::create([work] { work->cancel(); });
}

Disposable startOnMainThread(Action action, Milliseconds delay,
                             std::optional<Milliseconds> period) {
    // When called off the main thread, the delay counts from when the queued start runs, not from
    // this call.
    auto work = std::make_shared<MainThreadWork>(std::move(action));
    if (isMainThread())
        work->startTimer(delay, period);
    else
        runAfterCurrentWork([work, delay, period] { work->startTimer(delay, period); });
    return cancelling(work);
}

} // namespace

std::shared_ptr<MainThreadScheduler> MainThreadScheduler::instance() {
    static const auto shared = std::make_shared<MainThreadScheduler>();
    return shared;
}

Date MainThreadScheduler::now() const { return Date::now(); }

Disposable MainThreadScheduler::schedule(Action action) {
    auto work = std::make_shared<MainThreadWork>(std::move(action));
    runAfterCurrentWork([work] { work->runOnce(); });
    return cancelling(work);
}

Disposable MainThreadScheduler::scheduleRelative(Duration dueTime, Action action) {
    if (dueTime <= Duration::zero())
        return schedule(std::move(action));
    return startOnMainThread(std::move(action), timerInterval(dueTime), std::nullopt);
}

Disposable MainThreadScheduler::schedulePeriodic(Duration startAfter, Duration period,
                                                 Action action) {
    const Milliseconds periodInterval = std::max(timerInterval(period), Milliseconds(1));
    return startOnMainThread(std::move(action), timerInterval(startAfter), periodInterval);
}

} // namespace orvo::platform::rx
