#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/SerialDisposable.h"
#include "platform/rx/detail/Forward.h"

#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace orvo::platform::rx {

// Maps an element to an inner stream (an Observable, Single, Maybe or Completable) only while
// no inner stream is running; elements that arrive meanwhile are dropped without calling the
// selector. Completes when the source and the running inner stream have completed; fails as
// soon as either fails. An exception thrown by the selector ends the stream.
template <typename Selector>
auto flatMapFirst(Selector selector) {
    return [selector = std::move(selector)]<typename T>(const Observable<T>& source) {
        using Inner = detail::ObservableOf<std::invoke_result_t<const Selector&, const T&>>;
        using R = typename Inner::Element;
        return Observable<R>::create([source, selector](Observer<R> o) {
            struct State {
                std::recursive_mutex mutex;
                bool hasInner = false;
                bool sourceCompleted = false;
                SerialDisposable inner;
                SerialDisposable outer;
            };
            auto state = std::make_shared<State>();
            state->outer.set(source.subscribe(Observer<T>::make(
                [o, state, selector](const T& value) {
                    {
                        std::lock_guard lock(state->mutex);
                        if (state->hasInner)
                            return;
                        state->hasInner = true;
                    }
                    Inner inner;
                    if (!detail::callGuarded(o, [&] { inner = selector(value).asObservable(); }))
                        return;
                    auto slot = std::make_shared<SerialDisposable>();
                    state->inner.set(Disposables::create([slot] { slot->dispose(); }));
                    slot->set(inner.subscribe(Observer<R>::make(
                        [o, state](const R& element) {
                            std::lock_guard lock(state->mutex);
                            o.onNext(element);
                        },
                        [o, state](std::exception_ptr error) {
                            std::lock_guard lock(state->mutex);
                            o.onError(error);
                        },
                        [o, state] {
                            std::lock_guard lock(state->mutex);
                            state->hasInner = false;
                            if (state->sourceCompleted)
                                o.onCompleted();
                        })));
                },
                [o, state](std::exception_ptr error) {
                    std::lock_guard lock(state->mutex);
                    o.onError(error);
                },
                [o, state] {
                    std::lock_guard lock(state->mutex);
                    state->sourceCompleted = true;
                    if (!state->hasInner)
                        o.onCompleted();
                })));
            return Disposables::create([state] {
                state->outer.dispose();
                state->inner.dispose();
            });
        });
    };
}

} // namespace orvo::platform::rx
