#pragma once

#include "platform/rx/Scheduler.h"

#include <memory>

namespace orvo::platform::rx {

// The trampoline of the calling thread. An action scheduled while nothing runs through the
// trampoline on this thread runs at once, inside schedule(); one scheduled while an action of
// this thread's trampoline is running is queued and runs, in order, when the running one
// returns. So a chain of reactions that feeds back into itself is delivered breadth-first and
// in order, never nested.
class CurrentThreadScheduler final : public ImmediateScheduling {
public:
    static std::shared_ptr<CurrentThreadScheduler> instance();

    // Whether an action scheduled now would run at once.
    static bool isScheduleRequired();

    Disposable schedule(Action action) override;
};

} // namespace orvo::platform::rx
