#pragma once

#include "platform/rx/Observable.h"

#include <utility>

namespace orvo::platform::rx {

// Emits the given values, in order, to each subscriber before the source's own elements.
template <typename... Values>
auto startWith(Values... values) {
    return [values...]<typename T>(const Observable<T>& source) {
        return Observable<T>::create([source, values...](Observer<T> o) {
            (o.onNext(T(values)), ...);
            return source.subscribe(std::move(o));
        });
    };
}

} // namespace orvo::platform::rx
