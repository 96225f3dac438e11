#pragma once

#include "platform/rx/Observable.h"

#include <type_traits>
#include <utility>

namespace orvo::platform::rx {

// A stream that emits the value to each subscriber, then completes.
template <typename T>
Observable<std::decay_t<T>> just(T&& value) {
    using Value = std::decay_t<T>;
    return Observable<Value>::create([value = Value(std::forward<T>(value))](Observer<Value> o) {
        o.onNext(value);
        o.onCompleted();
        return Disposable();
    });
}

} // namespace orvo::platform::rx
