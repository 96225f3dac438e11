#pragma once

#include "platform/rx/Scheduler.h"

#include <memory>

namespace orvo::platform::rx {

// One lane on a scheduler that runs actions concurrently (a thread pool): the actions handed
// to the worker run one at a time, in the order they were scheduled, on whatever thread the
// scheduler gives; the worker asks the scheduler for one action at a time, which then runs
// everything queued. Disposing a handle before its action started means it never runs, and
// the worker lets go of it; destroying the worker does the same for everything it still holds.
// An operator takes one worker per subscription, so that one subscription's events keep their
// order while different subscriptions still run side by side.
class SerialWorker final : public ImmediateScheduling {
public:
    explicit SerialWorker(ImmediateSchedulerPtr scheduler);
    ~SerialWorker() override;

    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    Disposable schedule(Action action) override;

private:
    struct Lane;

    std::shared_ptr<Lane> lane_;
};

// Where one subscription's actions go so that they keep their order: the scheduler itself when
// it keeps order on its own (the main thread's, the current thread's, virtual time), which so
// keeps that scheduler's order among subscriptions too, else a new SerialWorker over it.
ImmediateSchedulerPtr serialWorker(ImmediateSchedulerPtr scheduler);

} // namespace orvo::platform::rx
