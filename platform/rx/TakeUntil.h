#pragma once

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/detail/SerialDelivery.h"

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
                explicit State(Observer<T> observer) : out(std::move(observer)) {}
                std::mutex mutex;
                bool stopped = false;
                CompositeDisposable subscriptions;
                detail::SerialDelivery<T> out;

                // Delivered without the lock held, in the order the events came in.
                void emit(Event<T> event, bool stops) {
                    {
                        std::lock_guard lock(mutex);
                        if (stops)
                            stopped = true;
                        out.push(std::move(event));
                    }
                    out.drain();
                }
            };
            auto state = std::make_shared<State>(o);
            state->subscriptions.add(trigger.subscribe(Observer<U>::make(
                [state](const U&) { state->emit(Event<T>::completed(), true); },
                [state](std::exception_ptr error) { state->emit(Event<T>::error(std::move(error)), true); })));
            if (std::lock_guard lock(state->mutex); state->stopped)
                return Disposables::create([state] { state->subscriptions.dispose(); });
            state->subscriptions.add(source.subscribe(Observer<T>::make(
                [state](const T& value) { state->emit(Event<T>::next(value), false); },
                [state](std::exception_ptr error) { state->emit(Event<T>::error(std::move(error)), true); },
                [state] { state->emit(Event<T>::completed(), true); })));
            return Disposables::create([state] { state->subscriptions.dispose(); });
        });
    };
}

} // namespace orvo::platform::rx
