#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/detail/Forward.h"

#include <cstddef>
#include <memory>

namespace orvo::platform::rx {

// Passes the first `count` elements, then completes and ends the subscription to the source.
// take(0) completes at once without subscribing.
inline auto take(std::size_t count) {
    return [count]<typename T>(const Observable<T>& source) {
        return Observable<T>::create([source, count](Observer<T> o) {
            if (count == 0) {
                o.onCompleted();
                return Disposable();
            }
            auto remaining = std::make_shared<std::size_t>(count);
            return source.subscribe(detail::forwarding<T>(o, [o, remaining](const T& value) {
                if (*remaining == 0)
                    return;
                --*remaining;
                o.onNext(value);
                if (*remaining == 0)
                    o.onCompleted();
            }));
        });
    };
}

} // namespace orvo::platform::rx
