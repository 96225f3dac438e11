#pragma once

#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/Unit.h"

#include <exception>
#include <functional>
#include <utility>

namespace orvo::platform::rx {

// The input of a Completable: exactly one of completed or failure, once.
class CompletableObserver {
public:
    explicit CompletableObserver(Observer<Unit> observer) : observer_(std::move(observer)) {}
    void completed() const { observer_.onCompleted(); }
    void failure(std::exception_ptr error) const { observer_.onError(std::move(error)); }

private:
    Observer<Unit> observer_;
};

// A stream that completes or fails without a value (a completion-only stream). As an
// Observable it is a stream of Unit that never emits an element.
class Completable {
public:
    using Element = Unit;

    static Completable create(std::function<Disposable(CompletableObserver)> subscribe) {
        return Completable(
            Observable<Unit>::create([subscribe = std::move(subscribe)](Observer<Unit> o) {
                return subscribe(CompletableObserver(std::move(o)));
            }));
    }

    static Completable empty() {
        return create([](CompletableObserver observer) {
            observer.completed();
            return Disposable();
        });
    }

    static Completable error(std::exception_ptr error) {
        return create([error](CompletableObserver observer) {
            observer.failure(error);
            return Disposable();
        });
    }

    // Any stream, its elements ignored: completes or fails with it.
    template <typename T>
    static Completable fromObservable(Observable<T> source) {
        return create([source = std::move(source)](CompletableObserver observer) {
            return source.subscribe(Observer<T>::make(
                nullptr, [observer](std::exception_ptr e) { observer.failure(std::move(e)); },
                [observer] { observer.completed(); }));
        });
    }

    [[nodiscard]] Disposable
    subscribe(std::function<void()> onCompleted,
              std::function<void(std::exception_ptr)> onFailure = {}) const {
        return source_.subscribe(nullptr, std::move(onFailure), std::move(onCompleted));
    }

    const Observable<Unit>& asObservable() const { return source_; }

private:
    explicit Completable(Observable<Unit> source) : source_(std::move(source)) {}
    Observable<Unit> source_;
};

} // namespace orvo::platform::rx
