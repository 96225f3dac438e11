#include "platform/rx/ThreadPoolScheduler.h"

#include <QThreadPool>

#include <memory>
#include <mutex>
#include <utility>

namespace orvo::platform::rx {

namespace {

// The action of one task; disposal may come from any thread, before or while the task runs.
class PooledAction final : public Disposer {
public:
    explicit PooledAction(Action action) : action_(std::move(action)) {}

    void run() {
        Action action;
        {
            std::lock_guard lock(mutex_);
            action = std::move(action_);
            action_ = nullptr;
        }
        if (action)
            action();
    }

    void dispose() override {
        Action dropped;
        std::lock_guard lock(mutex_);
        dropped = std::move(action_);
        action_ = nullptr;
        // `dropped` goes after the lock: the action may own anything.
    }

private:
    std::mutex mutex_;
    Action action_;
};

} // namespace

ThreadPoolScheduler::ThreadPoolScheduler(QThreadPool* pool)
    : pool_(pool ? pool : QThreadPool::globalInstance()) {}

Disposable ThreadPoolScheduler::schedule(Action action) {
    auto pooled = std::make_shared<PooledAction>(std::move(action));
    pool_->start([pooled] { pooled->run(); });
    return Disposable(pooled);
}

} // namespace orvo::platform::rx
