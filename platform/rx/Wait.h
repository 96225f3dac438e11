#pragma once

#include "platform/rx/FlatMapLatest.h"
#include "platform/rx/Map.h"
#include "platform/rx/Observable.h"

namespace orvo::platform::rx {

// For each source element, switches to the trigger and re-emits that element each time the
// trigger fires; a newer element replaces the older one. Nothing is emitted until the
// trigger fires at least once after an element arrived.
template <typename Trigger>
auto wait(const Trigger& trigger) {
    using U = typename detail::ObservableOf<Trigger>::Element;
    return [trigger = Observable<U>(trigger.asObservable())]<typename T>(
               const Observable<T>& source) {
        return source | flatMapLatest([trigger](const T& value) { return trigger | mapTo(value); });
    };
}

} // namespace orvo::platform::rx
