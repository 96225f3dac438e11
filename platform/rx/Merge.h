/*
 * Subscribes to the sources one after another and feeds them into one State shared by their
 * handlers. A handler updates the state and queues its event under the mutex, then drains the
 * queue once the mutex is released. Disposing the result ends the source subscriptions collected
 * in that state.
 */
#pragma once

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/detail/SerialDelivery.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace orvo::platform::rx {

// The elements of all sources in arrival order. Completes when every source has completed;
// fails as soon as one fails. Sources may emit from different threads: delivery is
// serialised, in arrival order, and never made while the operator's lock is held.
template <typename T>
Observable<T> merge(std::vector<Observable<T>> sources) {
    return Observable<T>::create([sources](Observer<T> o) {
        if (sources.empty()) {
            o.onCompleted();
            return Disposable();
        }
        struct State {
            explicit State(Observer<T> observer) : out(std::move(observer)) {}
            std::mutex mutex;
            std::size_t active = 0;
            bool stopped = false;
            CompositeDisposable subscriptions;
            detail::SerialDelivery<T> out;
        };
        auto state = std::make_shared<State>(o);
        // The full count is set before the first subscribe, since a source may complete inside
        // that call: with three sources, the first ending at once leaves 2, not 0, so the merged
        // stream stays open.
        state->active = sources.size();
        for (const auto& source : sources) {
            // The lock lasts only for this if statement; held across subscribe, it would deadlock
            // with a source that emits inside the call. A failure seen here leaves the remaining
            // sources unsubscribed.
            if (std::lock_guard lock(state->mutex); state->stopped)
                break;
            state->subscriptions.add(source.subscribe(Observer<T>::make(
                [state](const T& value) {
                    {
                        std::lock_guard lock(state->mutex);
                        state->out.push(Event<T>::next(value));
                    }
                    state->out.drain();
                },
                [state](std::exception_ptr error) {
                    {
                        std::lock_guard lock(state->mutex);
                        state->stopped = true;
                        state->out.push(Event<T>::error(std::move(error)));
                    }
                    state->out.drain();
                },
                [state] {
                    {
                        std::lock_guard lock(state->mutex);
                        if (--state->active == 0)
                            state->out.push(Event<T>::completed());
                    }
                    state->out.drain();
                })));
        }
        return Disposables::create([state] { state->subscriptions.dispose(); });
    });
}

template <typename T, typename... More>
Observable<T> merge(const Observable<T>& first, const More&... more) {
    // Each further argument becomes an Observable<T>, which gives the vector overload a single
    // element type.
    return merge(std::vector<Observable<T>>{first, Observable<T>(more)...});
}

} // namespace orvo::platform::rx
