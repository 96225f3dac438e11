#pragma once

#include "platform/rx/Observer.h"

#include <exception>
#include <functional>
#include <utility>

namespace orvo::platform::rx::detail {

// An upstream observer that hands errors and completion straight to `downstream` and each
// element to `onNext`, for operators that only change what happens to elements.
template <typename T, typename R, typename OnNext>
Observer<T> forwarding(Observer<R> downstream, OnNext onNext) {
    return Observer<T>::make(
        std::move(onNext), [downstream](std::exception_ptr error) { downstream.onError(error); },
        [downstream] { downstream.onCompleted(); });
}

// Calls a function supplied by the stream's user; what it throws becomes the stream's error.
// Returns whether it returned normally.
template <typename R, typename Function>
bool callGuarded(const Observer<R>& downstream, Function&& function) {
    try {
        std::forward<Function>(function)();
        return true;
    } catch (...) {
        downstream.onError(std::current_exception());
        return false;
    }
}

} // namespace orvo::platform::rx::detail
