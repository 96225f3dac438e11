#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/detail/Forward.h"

#include <utility>

namespace orvo::platform::rx {

// Passes the elements for which the predicate is true. An exception thrown by the predicate
// ends the stream with it.
template <typename Predicate>
auto filter(Predicate predicate) {
    return [predicate = std::move(predicate)]<typename T>(const Observable<T>& source) {
        return Observable<T>::create([source, predicate](Observer<T> o) {
            return source.subscribe(detail::forwarding<T>(o, [o, predicate](const T& value) {
                bool passes = false;
                if (detail::callGuarded(o, [&] { passes = predicate(value); }) && passes)
                    o.onNext(value);
            }));
        });
    };
}

} // namespace orvo::platform::rx
