#include "platform/rx/SerialWorker.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace orvo::platform::rx {

namespace {

// One scheduled action; its action is read and cleared under the lane's lock.
struct Queued {
    explicit Queued(Action work) : action(std::move(work)) {}
    Action action;
};

} // namespace

struct SerialWorker::Lane : std::enable_shared_from_this<Lane> {
    explicit Lane(ImmediateSchedulerPtr on) : scheduler(std::move(on)) {}

    Disposable schedule(Action action) {
        auto queued = std::make_shared<Queued>(std::move(action));
        std::uint64_t round = 0;
        {
            std::lock_guard lock(mutex);
            queue.push_back(queued);
            if (!draining) {
                draining = true;
                round = ++rounds;
            }
        }
        if (round != 0)
            askForDrain(round);
        std::weak_ptr<Lane> weak = weak_from_this();
        return Disposables::create([weak, queued] {
            if (auto lane = weak.lock())
                lane->cancel(*queued);
        });
    }

    // Holds the scheduler's handle of this round's drain, so that the drain is not cancelled,
    // unless the round has already ended by the time the scheduler returns (a scheduler that
    // runs actions inside the call, or a pool thread that was quick).
    void askForDrain(std::uint64_t round) {
        std::weak_ptr<Lane> weak = weak_from_this();
        Disposable drain = scheduler->schedule([weak] {
            if (auto lane = weak.lock())
                lane->drain();
        });
        Disposable ended;
        std::lock_guard lock(mutex);
        if (round == rounds && draining && !stopped) {
            ended = std::move(pending);
            pending = std::move(drain);
        } else {
            ended = std::move(drain);
        }
        // `ended` goes after the lock: it belongs to a drain that has already run.
    }

    void drain() {
        std::unique_lock lock(mutex);
        while (!stopped && !queue.empty()) {
            Action action = std::move(queue.front()->action);
            queue.front()->action = nullptr;
            queue.pop_front();
            if (!action)
                continue;
            lock.unlock();
            action();
            action = nullptr;
            lock.lock();
        }
        draining = false;
    }

    void cancel(Queued& queued) {
        Action dropped;
        std::lock_guard lock(mutex);
        dropped = std::move(queued.action);
        queued.action = nullptr;
    }

    void stop() {
        std::vector<Action> dropped;
        Disposable drain;
        {
            std::lock_guard lock(mutex);
            stopped = true;
            // The handles given out still hold their entries, so the actions go, not only
            // the queue's hold on them.
            for (const auto& queued : queue) {
                dropped.push_back(std::move(queued->action));
                queued->action = nullptr;
            }
            queue.clear();
            drain = std::move(pending);
        }
        // Outside the lock: cancelling the drain and dropping the actions may run anything.
    }

    const ImmediateSchedulerPtr scheduler;
    std::mutex mutex;
    std::deque<std::shared_ptr<Queued>> queue;
    // Whether a drain is asked for or running; only one is, at any time.
    bool draining = false;
    bool stopped = false;
    std::uint64_t rounds = 0;
    Disposable pending;
};

SerialWorker::SerialWorker(ImmediateSchedulerPtr scheduler)
    : lane_(std::make_shared<Lane>(std::move(scheduler))) {}

SerialWorker::~SerialWorker() {
    lane_->stop();
}

Disposable SerialWorker::schedule(Action action) {
    return lane_->schedule(std::move(action));
}

ImmediateSchedulerPtr serialWorker(ImmediateSchedulerPtr scheduler) {
    if (!scheduler->runsConcurrently())
        return scheduler;
    return std::make_shared<SerialWorker>(std::move(scheduler));
}

} // namespace orvo::platform::rx
