#pragma once

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Observable.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace orvo::platform::rx {

// The elements of all sources in arrival order. Completes when every source has completed;
// fails as soon as one fails. Sources may emit from different threads: delivery is
// serialised.
template <typename T>
Observable<T> merge(std::vector<Observable<T>> sources) {
    return Observable<T>::create([sources](Observer<T> o) {
        if (sources.empty()) {
            o.onCompleted();
            return Disposable();
        }
        struct State {
            std::recursive_mutex mutex;
            std::size_t active = 0;
            bool stopped = false;
            CompositeDisposable subscriptions;
        };
        auto state = std::make_shared<State>();
        state->active = sources.size();
        for (const auto& source : sources) {
            if (std::lock_guard lock(state->mutex); state->stopped)
                break;
            state->subscriptions.add(source.subscribe(Observer<T>::make(
                [o, state](const T& value) {
                    std::lock_guard lock(state->mutex);
                    o.onNext(value);
                },
                [o, state](std::exception_ptr error) {
                    std::lock_guard lock(state->mutex);
                    state->stopped = true;
                    o.onError(error);
                },
                [o, state] {
                    std::lock_guard lock(state->mutex);
                    if (--state->active == 0)
                        o.onCompleted();
                })));
        }
        return Disposables::create([state] { state->subscriptions.dispose(); });
    });
}

template <typename T, typename... More>
Observable<T> merge(const Observable<T>& first, const More&... more) {
    return merge(std::vector<Observable<T>>{first, Observable<T>(more)...});
}

} // namespace orvo::platform::rx
