#pragma once

#include "platform/rx/Debounce.h"
#include "platform/rx/Deferred.h"
#include "platform/rx/Map.h"
#include "platform/rx/ObserveOn.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"

#include <memory>
#include <vector>

namespace orvo::platform::rx {

// Collects elements and emits them as one list once `timeSpan` has gone by on the scheduler
// without another element; the next element starts a new list. Per subscription: elements
// are moved onto the scheduler, appended to a buffer whose whole content is debounced, and
// the buffer is emptied as each list goes out. Errors and completion pass after the
// scheduler hop; a list still waiting goes out before the completion.
inline auto batch(Duration timeSpan, SchedulerPtr scheduler) {
    return [timeSpan, scheduler]<typename T>(const Observable<T>& source) {
        return deferred([source, timeSpan, scheduler] {
            auto buffer = std::make_shared<std::vector<T>>();
            return source | observeOn(scheduler) | map([buffer](const T& value) {
                       buffer->push_back(value);
                       return *buffer;
                   }) |
                   debounce(timeSpan, scheduler) | map([buffer](const std::vector<T>& list) {
                       buffer->clear();
                       return list;
                   });
        });
    };
}

} // namespace orvo::platform::rx
