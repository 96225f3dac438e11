#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"

#include <cstdint>
#include <memory>

namespace orvo::platform::rx {

// Emits 0, 1, 2, … every period on the scheduler, the first one a period after subscription.
inline Observable<std::int64_t> interval(Duration period, SchedulerPtr scheduler) {
    return Observable<std::int64_t>::create([period, scheduler](Observer<std::int64_t> o) {
        auto count = std::make_shared<std::int64_t>(0);
        return scheduler->schedulePeriodic(period, period, [o, count] { o.onNext((*count)++); });
    });
}

} // namespace orvo::platform::rx
