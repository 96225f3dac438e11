#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/SerialDisposable.h"

#include <exception>
#include <memory>
#include <utility>

namespace orvo::platform::rx {

// On an error of the source, continues with the stream that handler(error) returns (an
// Observable of the same element type, or anything with asObservable()). An exception thrown
// by the handler ends the stream with it.
template <typename Handler>
auto catchError(Handler handler) {
    return [handler = std::move(handler)]<typename T>(const Observable<T>& source) {
        return Observable<T>::create([source, handler](Observer<T> o) {
            auto subscription = std::make_shared<SerialDisposable>();
            // The slot holds the source's subscription; the fallback replaces it.
            auto slot = std::make_shared<SerialDisposable>();
            subscription->set(Disposables::create([slot] { slot->dispose(); }));
            slot->set(source.subscribe(Observer<T>::make(
                [o](const T& value) { o.onNext(value); },
                [o, handler, subscription](std::exception_ptr error) {
                    Observable<T> fallback;
                    try {
                        fallback = handler(error).asObservable();
                    } catch (...) {
                        o.onError(std::current_exception());
                        return;
                    }
                    auto next = std::make_shared<SerialDisposable>();
                    subscription->set(Disposables::create([next] { next->dispose(); }));
                    next->set(fallback.subscribe(o));
                },
                [o] { o.onCompleted(); })));
            return Disposable(subscription);
        });
    };
}

// On an error of the source, emits the value and completes.
template <typename Value>
auto catchAndReturn(Value value) {
    return [value = std::move(value)]<typename T>(const Observable<T>& source) {
        return Observable<T>::create([source, value](Observer<T> o) {
            return source.subscribe(Observer<T>::make(
                [o](const T& element) { o.onNext(element); },
                [o, value](std::exception_ptr) {
                    o.onNext(T(value));
                    o.onCompleted();
                },
                [o] { o.onCompleted(); }));
        });
    };
}

} // namespace orvo::platform::rx
