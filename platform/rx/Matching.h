#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/detail/Forward.h"

#include <utility>

namespace orvo::platform::rx {

// Passes an element only if it equals one of the given values; with no values nothing
// passes.
template <typename... Values>
auto matching(Values... values) {
    return [values...]<typename T>(const Observable<T>& source) {
        return Observable<T>::create([source, values...](Observer<T> o) {
            return source.subscribe(detail::forwarding<T>(o, [o, values...](const T& value) {
                if ((false || ... || (value == values)))
                    o.onNext(value);
            }));
        });
    };
}

} // namespace orvo::platform::rx
