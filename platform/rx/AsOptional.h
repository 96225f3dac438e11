/*
 * Turns an observable of T into one of optional T, with T deduced from the source when the
 * operator is applied, so callers write no type argument.
 */
#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/detail/Forward.h"

#include <optional>

namespace orvo::platform::rx {

// Wraps each element as a present std::optional.
inline auto asOptional() {
    return []<typename T>(const Observable<T>& source) {
        using R = std::optional<T>;
        return Observable<R>::create([source](Observer<R> o) {
            return source.subscribe(
                detail::forwarding<T>(o, [o](const T& value) { o.onNext(R(value)); }));
        });
    };
}

} // namespace orvo::platform::rx
