#pragma once

#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"

#include <exception>
#include <functional>
#include <utility>

namespace orvo::platform::rx {

// The input of a Single: exactly one of success or failure, once.
template <typename T>
class SingleObserver {
public:
    explicit SingleObserver(Observer<T> observer) : observer_(std::move(observer)) {}
    void success(const T& value) const {
        observer_.onNext(value);
        observer_.onCompleted();
    }
    void failure(std::exception_ptr error) const { observer_.onError(std::move(error)); }

private:
    Observer<T> observer_;
};

// A stream that delivers exactly one value or one error (a single-value stream). It is an
// Observable with that contract, kept as a distinct type so that signatures say it; the
// value arrives as an element followed at once by completion. Operators applied with `|`
// work on the Observable and give an Observable.
template <typename T>
class Single {
public:
    using Element = T;

    // The function runs once per subscription, like Observable::create.
    static Single create(std::function<Disposable(SingleObserver<T>)> subscribe) {
        return Single(Observable<T>::create([subscribe = std::move(subscribe)](Observer<T> o) {
            return subscribe(SingleObserver<T>(std::move(o)));
        }));
    }

    static Single just(T value) {
        return create([value = std::move(value)](SingleObserver<T> observer) {
            observer.success(value);
            return Disposable();
        });
    }

    static Single error(std::exception_ptr error) {
        return create([error](SingleObserver<T> observer) {
            observer.failure(error);
            return Disposable();
        });
    }

    // Trusts the source to keep the contract (one element then completion, or an error).
    static Single fromObservable(Observable<T> source) { return Single(std::move(source)); }

    [[nodiscard]] Disposable
    subscribe(std::function<void(const T&)> onSuccess,
              std::function<void(std::exception_ptr)> onFailure = {}) const {
        return source_.subscribe(std::move(onSuccess), std::move(onFailure));
    }

    const Observable<T>& asObservable() const { return source_; }

private:
    explicit Single(Observable<T> source) : source_(std::move(source)) {}
    Observable<T> source_;
};

} // namespace orvo::platform::rx
