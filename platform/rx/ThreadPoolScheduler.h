#pragma once

#include "platform/rx/Scheduler.h"

class QThreadPool;

namespace orvo::platform::rx {

// Runs each action as a task of a Qt thread pool, so actions run at the same time and in no
// particular order; see runsConcurrently(). Disposing before the task started means the action
// never runs, and the scheduler lets go of it at once. For work that must not hold up the main
// thread.
class ThreadPoolScheduler : public ImmediateScheduling {
public:
    // The pool must outlive the scheduler; by default it is Qt's global pool.
    explicit ThreadPoolScheduler(QThreadPool* pool = nullptr);

    Disposable schedule(Action action) override;
    bool runsConcurrently() const override { return true; }

private:
    QThreadPool* pool_;
};

} // namespace orvo::platform::rx
