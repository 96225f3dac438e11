#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/detail/Forward.h"

namespace orvo::platform::rx {

// Drops every element and passes only the error or the completion. The element type stays,
// so the result still composes with streams of the same type.
inline auto ignoreElements() {
    return []<typename T>(const Observable<T>& source) {
        return Observable<T>::create([source](Observer<T> o) {
            return source.subscribe(detail::forwarding<T>(o, [](const T&) {}));
        });
    };
}

} // namespace orvo::platform::rx
