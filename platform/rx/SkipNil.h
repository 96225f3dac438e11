#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/detail/Forward.h"

#include <optional>

namespace orvo::platform::rx {

// On a stream of std::optional: drops absent values and passes present ones unwrapped.
inline auto skipNil() {
    return []<typename T>(const Observable<std::optional<T>>& source) {
        return Observable<T>::create([source](Observer<T> o) {
            return source.subscribe(
                detail::forwarding<std::optional<T>>(o, [o](const std::optional<T>& value) {
                    if (value)
                        o.onNext(*value);
                }));
        });
    };
}

} // namespace orvo::platform::rx
