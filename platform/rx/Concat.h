#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/SerialDisposable.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace orvo::platform::rx {

// The elements of each source in turn: the next source is subscribed when the one before
// completes. Fails as soon as one fails.
template <typename T>
Observable<T> concat(std::vector<Observable<T>> sources) {
    return Observable<T>::create([sources](Observer<T> o) {
        struct State : std::enable_shared_from_this<State> {
            State(std::vector<Observable<T>> all, Observer<T> observer)
                : sources(std::move(all)), downstream(std::move(observer)) {}

            void subscribeFrom(std::size_t index) {
                if (index == sources.size()) {
                    downstream.onCompleted();
                    return;
                }
                auto self = this->shared_from_this();
                // The slot takes the place of the previous source before subscribing, so that a
                // source that completes inside subscribe() hands over to the next one cleanly.
                auto slot = std::make_shared<SerialDisposable>();
                current.set(Disposables::create([slot] { slot->dispose(); }));
                slot->set(sources[index].subscribe(Observer<T>::make(
                    [self](const T& value) { self->downstream.onNext(value); },
                    [self](std::exception_ptr error) { self->downstream.onError(error); },
                    [self, index] { self->subscribeFrom(index + 1); })));
            }

            std::vector<Observable<T>> sources;
            Observer<T> downstream;
            SerialDisposable current;
        };
        auto state = std::make_shared<State>(sources, o);
        state->subscribeFrom(0);
        return Disposables::create([state] { state->current.dispose(); });
    });
}

template <typename T, typename... More>
Observable<T> concat(const Observable<T>& first, const More&... more) {
    return concat(std::vector<Observable<T>>{first, Observable<T>(more)...});
}

} // namespace orvo::platform::rx
