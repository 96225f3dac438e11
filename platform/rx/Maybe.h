#pragma once

#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"

#include <exception>
#include <functional>
#include <utility>

namespace orvo::platform::rx {

// The input of a Maybe: exactly one of success, completed or failure, once.
template <typename T>
class MaybeObserver {
public:
    explicit MaybeObserver(Observer<T> observer) : observer_(std::move(observer)) {}
    void success(const T& value) const {
        observer_.onNext(value);
        observer_.onCompleted();
    }
    void completed() const { observer_.onCompleted(); }
    void failure(std::exception_ptr error) const { observer_.onError(std::move(error)); }

private:
    Observer<T> observer_;
};

// A stream that delivers one value, or completes without one, or fails. An Observable with
// that contract, kept as a distinct type; operators applied with `|` give an Observable.
template <typename T>
class Maybe {
public:
    using Element = T;

    static Maybe create(std::function<Disposable(MaybeObserver<T>)> subscribe) {
        return Maybe(Observable<T>::create([subscribe = std::move(subscribe)](Observer<T> o) {
            return subscribe(MaybeObserver<T>(std::move(o)));
        }));
    }

    static Maybe just(T value) {
        return create([value = std::move(value)](MaybeObserver<T> observer) {
            observer.success(value);
            return Disposable();
        });
    }

    static Maybe empty() {
        return create([](MaybeObserver<T> observer) {
            observer.completed();
            return Disposable();
        });
    }

    static Maybe error(std::exception_ptr error) {
        return create([error](MaybeObserver<T> observer) {
            observer.failure(error);
            return Disposable();
        });
    }

    // Trusts the source to keep the contract (at most one element, then the end).
    static Maybe fromObservable(Observable<T> source) { return Maybe(std::move(source)); }

    [[nodiscard]] Disposable subscribe(std::function<void(const T&)> onSuccess,
                                       std::function<void(std::exception_ptr)> onFailure = {},
                                       std::function<void()> onCompleted = {}) const {
        // A success is followed by the completion; only an empty end reaches onCompleted.
        auto succeeded = std::make_shared<bool>(false);
        return source_.subscribe(
            [succeeded, onSuccess = std::move(onSuccess)](const T& value) {
                *succeeded = true;
                if (onSuccess)
                    onSuccess(value);
            },
            std::move(onFailure),
            [succeeded, onCompleted = std::move(onCompleted)] {
                if (!*succeeded && onCompleted)
                    onCompleted();
            });
    }

    const Observable<T>& asObservable() const { return source_; }

private:
    explicit Maybe(Observable<T> source) : source_(std::move(source)) {}
    Observable<T> source_;
};

} // namespace orvo::platform::rx
