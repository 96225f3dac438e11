#pragma once

#include "platform/rx/Observable.h"

namespace orvo::platform::rx {

// A stream that never emits and never ends.
template <typename T>
Observable<T> never() {
    return Observable<T>();
}

} // namespace orvo::platform::rx
