#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"
#include "platform/rx/detail/Forward.h"

namespace orvo::platform::rx {

// Passes every element through unchanged and, once the element has been delivered
// downstream, sends one empty signal to `tracker`. Errors and completion pass through and
// are not tracked.
inline auto track(Observer<Unit> tracker) {
    return [tracker]<typename T>(const Observable<T>& source) {
        return Observable<T>::create([source, tracker](Observer<T> o) {
            return source.subscribe(detail::forwarding<T>(o, [o, tracker](const T& value) {
                o.onNext(value);
                tracker.onNext(Unit{});
            }));
        });
    };
}

} // namespace orvo::platform::rx
