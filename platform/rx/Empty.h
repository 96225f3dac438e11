#pragma once

#include "platform/rx/Observable.h"

namespace orvo::platform::rx {

// A stream that completes at once, without elements.
template <typename T>
Observable<T> empty() {
    return Observable<T>::create([](Observer<T> o) {
        o.onCompleted();
        return Disposable();
    });
}

} // namespace orvo::platform::rx
