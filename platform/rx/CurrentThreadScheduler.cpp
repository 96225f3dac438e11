/*
 * Runs actions through a queue that belongs to the calling thread. The outermost schedule() runs
 * its action and then drains the queue, while nested calls only append to it. If A schedules B and
 * C, and B schedules D, the order is A, B, C, D.
 */
#include "platform/rx/CurrentThreadScheduler.h"

#include <atomic>
#include <deque>
#include <utility>

namespace orvo::platform::rx {

namespace {

struct QueuedAction {
    explicit QueuedAction(Action work) : action(std::move(work)) {}
    Action action;
    // Atomic because the handle may be disposed on another thread than the one that drains.
    std::atomic<bool> cancelled{false};
};

struct Trampoline {
    bool running = false;
    std::deque<std::shared_ptr<QueuedAction>> queue;
};

Trampoline& trampoline() {
    thread_local Trampoline perThread;
    return perThread;
}

// Marks the trampoline as running for the life of one outermost action and its queue.
class RunningScope {
public:
    explicit RunningScope(Trampoline& trampoline) : trampoline_(trampoline) {
        trampoline_.running = true;
    }
    // Also runs when an action throws; otherwise later calls on this thread would only queue.
    ~RunningScope() { trampoline_.running = false; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    Trampoline& trampoline_;
};

void drain(Trampoline& state) {
    while (!state.queue.empty()) {
        // Taken off the queue before it runs, because the action may append to the queue.
        auto next = std::move(state.queue.front());
        state.queue.pop_front();
        if (!next->cancelled.load())
            next->action();
    }
}

} // namespace

std::shared_ptr<CurrentThreadScheduler> CurrentThreadScheduler::instance() {
    static const auto shared = std::make_shared<CurrentThreadScheduler>();
    return shared;
}

bool CurrentThreadScheduler::isScheduleRequired() { return !trampoline().running; }

Disposable CurrentThreadScheduler::schedule(Action action) {
    Trampoline& state = trampoline();
    if (state.running) {
        auto queued = std::make_shared<QueuedAction>(std::move(action));
        state.queue.push_back(queued);
        // Weak, so a handle kept after the run does not keep the action and its captures alive.
        std::weak_ptr<QueuedAction> weak = queued;
        return Disposables::create([weak] {
            if (auto pending = weak.lock()) {
                pending->cancelled = true;
            }
        });
    }
    RunningScope scope(state);
    action();
    drain(state);
    return Disposable();
}

} // namespace orvo::platform::rx
