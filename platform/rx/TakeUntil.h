#pragma once

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Observable.h"

#include <memory>
#include <mutex>
#include <utility>

namespace orvo::platform::rx {

// Passes the source's elements until `trigger` emits its first element, then completes.
// An error of the trigger ends the stream with it; its completion changes nothing.
template <typename Trigger>
auto takeUntil(const Trigger& trigger) {
    using U = typename detail::ObservableOf<Trigger>::Element;
    return [trigger = Observable<U>(trigger.asObservable())]<typename T>(
               const Observable<T>& source) {
        return Observable<T>::create([source, trigger](Observer<T> o) {
            struct State {
                std::recursive_mutex mutex;
                bool stopped = false;
                CompositeDisposable subscriptions;
            };
            auto state = std::make_shared<State>();
            state->subscriptions.add(trigger.subscribe(Observer<U>::make(
                [o, state](const U&) {
                    std::lock_guard lock(state->mutex);
                    state->stopped = true;
                    o.onCompleted();
                },
                [o, state](std::exception_ptr error) {
                    std::lock_guard lock(state->mutex);
                    state->stopped = true;
                    o.onError(error);
                })));
            if (std::lock_guard lock(state->mutex); state->stopped)
                return Disposables::create([state] { state->subscriptions.dispose(); });
            state->subscriptions.add(source.subscribe(Observer<T>::make(
                [o, state](const T& value) {
                    std::lock_guard lock(state->mutex);
                    o.onNext(value);
                },
                [o, state](std::exception_ptr error) {
                    std::lock_guard lock(state->mutex);
                    o.onError(error);
                },
                [o, state] {
                    std::lock_guard lock(state->mutex);
                    o.onCompleted();
                })));
            return Disposables::create([state] { state->subscriptions.dispose(); });
        });
    };
}

} // namespace orvo::platform::rx
