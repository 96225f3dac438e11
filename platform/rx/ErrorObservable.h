#pragma once

#include "platform/rx/Observable.h"

#include <exception>

namespace orvo::platform::rx {

// A stream that fails at once with the error.
template <typename T>
Observable<T> error(std::exception_ptr error) {
    return Observable<T>::create([error](Observer<T> o) {
        o.onError(error);
        return Disposable();
    });
}

} // namespace orvo::platform::rx
