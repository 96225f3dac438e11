#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/detail/Forward.h"

#include <cstddef>
#include <memory>

namespace orvo::platform::rx {

// Drops the first `count` elements of each subscription.
inline auto skip(std::size_t count) {
    return [count]<typename T>(const Observable<T>& source) {
        return Observable<T>::create([source, count](Observer<T> o) {
            auto remaining = std::make_shared<std::size_t>(count);
            return source.subscribe(detail::forwarding<T>(o, [o, remaining](const T& value) {
                if (*remaining > 0) {
                    --*remaining;
                    return;
                }
                o.onNext(value);
            }));
        });
    };
}

} // namespace orvo::platform::rx
