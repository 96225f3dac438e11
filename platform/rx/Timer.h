#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"

#include <cstdint>
#include <memory>

namespace orvo::platform::rx {

// Emits 0 once, after the due time on the scheduler, then completes.
inline Observable<std::int64_t> timer(Duration dueTime, SchedulerPtr scheduler) {
    return Observable<std::int64_t>::create([dueTime, scheduler](Observer<std::int64_t> o) {
        return scheduler->scheduleRelative(dueTime, [o] {
            o.onNext(0);
            o.onCompleted();
        });
    });
}

// Emits 0 after the due time, then 1, 2, … every period; never completes.
inline Observable<std::int64_t> timer(Duration dueTime, Duration period, SchedulerPtr scheduler) {
    return Observable<std::int64_t>::create([dueTime, period, scheduler](Observer<std::int64_t> o) {
        auto count = std::make_shared<std::int64_t>(0);
        return scheduler->schedulePeriodic(dueTime, period, [o, count] { o.onNext((*count)++); });
    });
}

} // namespace orvo::platform::rx
