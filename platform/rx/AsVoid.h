#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"
#include "platform/rx/detail/Forward.h"

namespace orvo::platform::rx {

// Replaces each element by an empty signal (Unit).
inline auto asVoid() {
    return []<typename T>(const Observable<T>& source) {
        return Observable<Unit>::create([source](Observer<Unit> o) {
            return source.subscribe(detail::forwarding<T>(o, [o](const T&) { o.onNext(Unit{}); }));
        });
    };
}

} // namespace orvo::platform::rx
